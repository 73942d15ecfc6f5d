-- Pulse: +1 for the first part of every period, -1 for the rest. U1 narrows the width from a
-- square (0) down to 1 % (1).
--oscname=Pulse width
local pi, tonumber = math.pi, tonumber

function process(phase, freq, u1, u2, u3, u4)
    local width = 0.5 - 0.49 * tonumber(u1)
    -- The phase runs from -pi to pi: its position in the period is 0..1.
    local at = (tonumber(phase) + pi) / (2 * pi)
    if at < width then return 1 end
    return -1
end
