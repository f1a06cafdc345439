/*
 * Stamps the size, type and own object id over the start of a caller's buffer, then hands it to
 * the throttled send.
 */
#include "game/field/scene/FieldRequests.h"

#include "game/core/net/PacketHeader.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"

uint16_t OwnObjectId() {
  return g_ObjectManager != nullptr ? static_cast<uint16_t>(g_ObjectManager->OwnObjectId) : 0;
}

void SendOwnRecord(uint8_t* bytes, int size, uint16_t type) {
  PacketHeader{static_cast<uint16_t>(size), 0, 0, type, OwnObjectId(), 0}.Write(bytes);
  SendPacketThrottled(bytes, size);
}
