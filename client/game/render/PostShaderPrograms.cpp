#include "game/render/PostShaderPrograms.h"

#include "PostCopyProgram.h"  // assembled at build time from shaders/PostCopy.psh

// Until the post-processor's own passes exist, every slot holds the copy pass: the same
// shader model, sampler and output the real programs use, so the device check asks the
// device for what post-processing will need.
const uint32_t* const PostShaderPrograms[kPostShaderCount] = {
    kPostCopyProgram, kPostCopyProgram, kPostCopyProgram, kPostCopyProgram, kPostCopyProgram,
};
