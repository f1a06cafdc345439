/*
 * Sends packets through g_PacketSocket, each with the next login key. The throttled path first
 * consults the attack gate, whose state is g_LastSentType and the g_LastSendTick that QueuePacket
 * updates.
 */
#include "game/core/net/SendPacket.h"

#include "game/core/TimerManager.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/net/PacketType.h"

uint16_t g_LastSentType = 0;

namespace {

// An attack packet carrying -2 at offset 64 always passes the gate.
bool PassesGateAlways(const uint8_t* packet, int size, uint16_t type) {
  // The size test comes first so that the read at offset 64 stays inside the packet.
  if (!IsAttackType(type) || size < 72) return false;
  return ReadI32(packet + 64) == -2;
}

bool QueueWithNextKey(uint8_t* packet, int size) {
  PacketSocket* connection = g_PacketSocket;
  if (!connection) return false;
  connection->QueuePacket(packet, size, connection->NextSendKey());
  return connection->Flush();
}

}  // namespace

bool SendPacket(uint8_t* packet, int size) { return QueueWithNextKey(packet, size); }

void SendPacketThrottled(uint8_t* packet, int size) {
  if (!packet) return;
  const uint16_t type = size >= kPacketHeaderSize ? PacketTypeField(packet) : 0;
  if (!PassesGateAlways(packet, size, type)) {
    // After a send at tick 5000, a second attack is dropped up to 5999 and passes at 6000.
    const bool recent = g_ClientTick < g_LastSendTick + 1000u;
    if (recent && IsAttackType(type) && IsAttackType(g_LastSentType)) return;
  }
  QueueWithNextKey(packet, size);
  g_LastSentType = type;
}
