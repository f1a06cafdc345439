/*
 * Binds the mission window's panel and cells to the layout's controls and leaves the panel hidden
 * at its scaled position. The request is zeroed and stamped with the low 16 bits of the own id
 * before the container check, so it is ready even without a container.
 */
#include "game/windows/CMission.h"

#include <cstring>

#include "game/core/net/PacketHeader.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/layout/UILayout.h"
#include "game/windows/mixing/CItemMix.h"

void CMission::Init(SControlContainer* root, int32_t ownId) {
  container = root;
  std::memset(request, 0, sizeof request);
  PacketHeader header;
  header.ID = static_cast<uint16_t>(ownId);
  header.Write(request);
  if (container == nullptr) return;
  panel = container->FindControl(kPanel);
  if (panel != nullptr) {
    SetPanelPosScaled(panel, 423, 35);
    panel->SetVisible(0);
  }
  BindWindowCells(container, cells, 24, kFirstCell);
  BindWindowCells(container, sideCells, 8, kFirstSideCell);
  DarkenWindowLabel(container);
}
