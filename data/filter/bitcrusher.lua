-- Bit crusher: the sample rounded to a grid of 2^bits steps across -1..1, and held for a
-- number of samples. The cutoff takes bits away (16 down to 1), the resonance lowers the rate.
--filtername=Bit crusher
--extra=Cutoff: fewer bits, res: rate
local floor, min, max, tonumber = math.floor, math.min, math.max, tonumber

local half = 32768   -- grid steps per unit
local hold = 1       -- samples each value is held
local held, age = 0, 0

function init(cutoff, resonance)
    local bits = 16 - floor(15 * min(max(tonumber(cutoff) or 0, 0), 1) + 0.5)
    half = 2 ^ (bits - 1)
    hold = 1 + floor(31 * min(max(tonumber(resonance) or 0, 0), 1) + 0.5)
end

function process(x)
    if age <= 0 then
        held = floor(tonumber(x) * half + 0.5) / half
        age = hold
    end
    age = age - 1
    return held
end
