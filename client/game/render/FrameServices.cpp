// What the main loop and the scene tree ask of the device around a frame.
#include "game/render/RenderDevice.h"
#include "platform/d3dx/D3DXMath.h"

void RenderDevice::SetView(const float eye[3], const float lookAt[3]) {
  for (int i = 0; i < 3; ++i) {
    cameraEye[i] = eye[i];
    cameraLookAt[i] = lookAt[i];
  }
  if (!device) return;
  const D3DXVECTOR3 from(eye[0], eye[1], eye[2]), to(lookAt[0], lookAt[1], lookAt[2]);
  const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX matrix;
  D3DXMatrixLookAtLH(&matrix, &from, &to, &up);
  view = matrix;
  device->SetTransform(D3DTS_VIEW, &view);
}

void RenderDevice::SetDepthTest(bool on) {
  if (device) SetRenderState(D3DRS_ZENABLE, on ? 1 : 0);
}

int RenderDevice::GetAvailableTextureMemMb() {
  return device ? static_cast<int>(device->GetAvailableTextureMem() >> 20) : 0;
}

void RenderDevice::SetViewMatrix(const D3DMATRIX& matrix) {
  view = matrix;
  if (device) device->SetTransform(D3DTS_VIEW, &view);
}

void RenderDevice::SetUiTransforms(float aspect) {
  if (!device) return;
  D3DXMATRIX uiProjection, uiView;
  D3DXMatrixPerspectiveFovLH(&uiProjection, 0.1f, aspect, 10.0f, 100.0f);
  const D3DXVECTOR3 eye(0.0f, 0.0f, 50.0f), origin(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(&uiView, &eye, &origin, &up);
  // Only the device takes them: the projection and view fields stay the 3-D view's, which
  // the cursor pick ray reads between frames.
  device->SetTransform(D3DTS_PROJECTION, &uiProjection);
  device->SetTransform(D3DTS_VIEW, &uiView);
}
