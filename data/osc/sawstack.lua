-- A stack of saws: up to seven voices (U2) spread in pitch around the frequency by up to 2 %
-- (U1). Each voice keeps its own offset from the given phase; without detune all voices
-- coincide and the stack is a plain saw.
--oscname=Saw stack
local pi, floor, tonumber = math.pi, math.floor, tonumber

local offset = {0, 0, 0, 0, 0, 0, 0} -- each voice's phase lead over the given phase, radians

local function saw(p)
    -- -1..1 across one period of p.
    return ((p + pi) / (2 * pi)) % 1 * 2 - 1
end

function process(phase, freq, u1, u2, u3, u4)
    local p, f = tonumber(phase), tonumber(freq)
    local voices = 1 + floor(6 * tonumber(u2) + 0.5)
    local spread = 0.02 * tonumber(u1)
    local sum = 0
    for v = 1, voices do
        -- Voices spread evenly from -spread to +spread.
        local detune = voices > 1 and spread * (2 * (v - 1) / (voices - 1) - 1) or 0
        offset[v] = (offset[v] + 2 * pi * f * detune / 44100) % (2 * pi)
        sum = sum + saw(p + offset[v])
    end
    return sum / voices
end
