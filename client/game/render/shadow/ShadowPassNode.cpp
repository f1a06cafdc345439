/*
 * Draws the device's shadow map when this node runs, if both exist.
 */
#include "game/render/RenderDevice.h"
#include "game/render/ScenePassNodes.h"
#include "game/render/shadow/ShadowMap.h"

int ShadowPassNode::Render() {
  if (g_RenderDevice != nullptr && g_RenderDevice->shadowMap != nullptr) g_RenderDevice->shadowMap->Render();
  return 1;
}
