// Stand-ins for the per-kind actions of item grids until they land: they change nothing.
#include "game/ui/SGridControl.h"

SGridControlItem* g_PendingMoveItem = nullptr;

void SGridControl::OnCellPress(int32_t, int32_t) {}
int SGridControl::OnCellRelease(int32_t, int32_t) {
  return 0;
}
int SGridControl::OnCursorDrop(int32_t, int32_t, uint32_t, uintptr_t) {
  return 0;
}
void SGridControl::MoveCarriedItem(int32_t, int32_t) {
  g_PendingMoveItem = nullptr;
}
int SGridControl::UpdateDropVerdict(int32_t, int32_t) {
  return 2;
}
void SGridControl::OnCellRightPress(int32_t, int32_t, bool) {}
int SGridControl::QuickTransfer(int32_t, int32_t) {
  return 0;
}
void SGridControl::BeginStackSplit() {}
int SGridControl::OfferToAuction() {
  return 0;
}
void SGridControl::QuickEquip() {}
