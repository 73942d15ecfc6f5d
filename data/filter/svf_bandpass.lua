-- State-variable band-pass, trapezoidal integrators (two integrator states ic1, ic2):
-- g = tan(pi fc / fs), k = 1/Q; the band output scaled by k has a gain of 1 at fc.
--filtername=SVF BP
--extra=SVF band-pass, res narrows
local tan, pi, min, max, tonumber = math.tan, math.pi, math.min, math.max, tonumber

local k, a1, a2, a3 = 1.4142, 1, 0, 0 -- damping and the solved loop's coefficients
local ic1, ic2 = 0, 0                   -- integrator states

function init(cutoff, resonance)
    local fc = min(max((tonumber(cutoff) or 0) * 22050, 20), 20000)
    local q = 0.7071 + 19.3 * (tonumber(resonance) or 0)
    local g = tan(pi * fc / 44100)
    k = 1 / q
    a1 = 1 / (1 + g * (g + k))
    a2 = g * a1
    a3 = g * a2
end

function process(x)
    local v3 = tonumber(x) - ic2
    local v1 = a1 * ic1 + a2 * v3
    local v2 = ic2 + a2 * ic1 + a3 * v3
    ic1 = 2 * v1 - ic1
    ic2 = 2 * v2 - ic2
    return k * v1
end
