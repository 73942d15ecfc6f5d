-- Plucked string (Karplus-Strong): a delay line of one period, filled with noise at each pluck
-- and fed back through a two-point average, which damps it like a string. The line holds
-- 44100 / freq - 0.5 samples, as the average adds half a sample. U1 sets the time between
-- plucks (0.2 to 2.2 s), U2 how long the string rings.
--oscname=Plucked string
local floor, max, random, tonumber = math.floor, math.max, math.random, tonumber

local line = {}        -- the delay line
local length = 0       -- its length in samples
local pos = 1          -- the sample to play next
local last = 0         -- previous sample, for the average
local sinceplucked = 0 -- samples since the last pluck
local tuned = 0        -- the frequency the line was made for

local function pluck(freq)
    length = max(2, floor(44100 / freq - 0.5 + 0.5))
    for i = 1, length do line[i] = random() * 2 - 1 end
    pos, last, sinceplucked, tuned = 1, 0, 0, freq
end

function process(phase, freq, u1, u2, u3, u4)
    local f = tonumber(freq)
    if f <= 0 then return 0 end
    if f ~= tuned or sinceplucked >= 44100 * (0.2 + 2 * tonumber(u1)) then
        pluck(f)
    end
    sinceplucked = sinceplucked + 1
    local out = line[pos]
    local damping = 0.990 + 0.0099 * tonumber(u2)
    line[pos] = damping * 0.5 * (out + last)
    last = out
    pos = pos % length + 1
    return out
end
