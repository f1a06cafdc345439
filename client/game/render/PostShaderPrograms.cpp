/*
 * Lists the programs in the order of the PostShader enum, because CreateShaders uses one index for
 * both.
 */
#include "game/render/PostShaderPrograms.h"

// Assembled at build time from shaders/Post*.psh.
#include "PostBlurProgram.h"
#include "PostBrightProgram.h"
#include "PostCompositeProgram.h"
#include "PostFxaaProgram.h"
#include "PostSharpenProgram.h"

const uint32_t* const PostShaderPrograms[kPostShaderCount] = {
    kPostFxaaProgram, kPostSharpenProgram, kPostBrightProgram, kPostBlurProgram, kPostCompositeProgram,
};
