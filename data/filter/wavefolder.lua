-- Wave folder: the sample times a drive of 1 to 10 (from the cutoff), every excursion past +1 or
-- -1 reflected back inside, so loud parts fold over into new harmonics.
--filtername=Wave folder
--extra=Cutoff drives the folding
local min, max, tonumber = math.min, math.max, tonumber

local drive = 1

function init(cutoff, resonance)
    drive = 1 + 9 * min(max(tonumber(cutoff) or 0, 0), 1)
end

local function fold(v)
    -- Period 4: reduce to -1..3, then reflect the part above 1.
    v = (v + 1) % 4 - 1
    if v > 1 then v = 2 - v end
    return v
end

function process(x)
    return fold(tonumber(x) * drive)
end
