#pragma once
// Ambient occlusion baked into merged geometry: the sky light a vertex of a piece still gets,
// less towards the piece's foot (where it meets the ground or what it stands on, and a
// street's walls see less sky) and under it. It travels as the length of the vertex's normal
// (at most 1), which the lit surfaces normalise anyway; the shader reads it back for merged
// batches only.
namespace sd::gfx {

// The share of sky light (0.5..1) at HEIGHT above the foot of a piece TALL high, on a face
// whose normal has the vertical part NORMAL_Y.
float bakedOcclusion(float height, float tall, float normalY);

}  // namespace sd::gfx
