-- Feedback comb: y[n] = x[n] + g * y[n - D]. The delay D is one period of the cutoff frequency
-- (20 Hz to 8 kHz), the feedback g comes from the resonance.
--filtername=Comb
--extra=Feedback comb, cutoff: pitch
local floor, min, max, tonumber = math.floor, math.min, math.max, tonumber

local SIZE = 4096           -- ring buffer of past outputs, longer than the longest delay
local ring = {}
for i = 0, SIZE - 1 do ring[i] = 0 end
local pos = 0               -- where the next output goes
local delay, g = 2205, 0    -- D in samples, feedback

function init(cutoff, resonance)
    local fc = min(max((tonumber(cutoff) or 0) * 22050, 20), 8000)
    delay = floor(44100 / fc + 0.5)
    g = 0.95 * min(max(tonumber(resonance) or 0, 0), 1)
end

function process(x)
    local y = tonumber(x) + g * ring[(pos - delay) % SIZE]
    ring[pos] = y
    pos = (pos + 1) % SIZE
    return y
end
