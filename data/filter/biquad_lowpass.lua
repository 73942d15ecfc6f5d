-- Biquad low-pass (second order, bilinear transform of 1 / (s^2 + s/Q + 1)), transposed direct
-- form II: y = b0 x + s1; s1 = b1 x - a1 y + s2; s2 = b2 x - a2 y.
--filtername=Biquad LP
--extra=Low-pass 12 dB/oct, res: Q
local sin, cos, pi, min, max, tonumber = math.sin, math.cos, math.pi, math.min, math.max, tonumber

local b0, b1, b2, a1, a2 = 1, 0, 0, 0, 0 -- coefficients, normalised by a0
local s1, s2 = 0, 0                        -- state

function init(cutoff, resonance)
    local fc = min(max((tonumber(cutoff) or 0) * 22050, 20), 20000)
    local q = 0.7071 + 9.3 * (tonumber(resonance) or 0)
    local w = 2 * pi * fc / 44100
    local c, alpha = cos(w), sin(w) / (2 * q)
    local a0 = 1 + alpha
    b0 = (1 - c) / 2 / a0
    b1 = (1 - c) / a0
    b2 = b0
    a1 = -2 * c / a0
    a2 = (1 - alpha) / a0
end

function process(x)
    x = tonumber(x)
    local y = b0 * x + s1
    s1 = b1 * x - a1 * y + s2
    s2 = b2 * x - a2 * y
    return y
end
