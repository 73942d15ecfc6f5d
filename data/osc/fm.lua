-- Two-operator FM: sin(phase + index * sin(ratio * phase)). U1 sets the index (0 to 8), U2 the
-- whole-number ratio of the modulator (1 to 8), so the period stays that of the frequency.
--oscname=FM pair
local sin, floor, tonumber = math.sin, math.floor, tonumber

function process(phase, freq, u1, u2, u3, u4)
    local p = tonumber(phase)
    local index = 8 * tonumber(u1)
    local ratio = 1 + floor(7 * tonumber(u2) + 0.5)
    return sin(p + index * sin(ratio * p))
end
