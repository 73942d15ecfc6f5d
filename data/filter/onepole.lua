-- One-pole low-pass: y[n] = y[n-1] + a * (x[n] - y[n-1]), a = 1 - e^(-2 pi fc / fs).
--filtername=One-pole LP
--extra=Low-pass, gentle 6 dB/oct
local exp, pi, max, tonumber = math.exp, math.pi, math.max, tonumber

local a = 1 -- coefficient
local y = 0 -- last output

function init(cutoff, resonance)
    -- cutoff is a fraction of 22050 Hz; the floor keeps the filter from closing at 0.
    local fc = max(tonumber(cutoff) or 0, 0.0005) * 22050
    a = 1 - exp(-2 * pi * fc / 44100)
end

function process(x)
    y = y + a * (tonumber(x) - y)
    return y
end
