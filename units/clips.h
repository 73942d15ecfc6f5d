// The clip functions applied to the source sample before the volume and the final hard clip.
#pragma once

float ClipNone(float x);
float ClipSoftTanh(float x);
float ClipSoftSine(float x);
float ClipSoftKnee(float x);
// As ClipSoftSine with the bounds +-1.5.
float ClipSoftSine2(float x);
