#pragma once
// The two send operations every sender uses.
#include <cstdint>

// Type of the last packet that passed the send gate.
extern uint16_t g_LastSentType;

// Queues the plain packet with the next login key (or a random one) and flushes; the
// result is that of the final flush.
bool SendPacket(uint8_t* packet, int size);
// The send gate: as SendPacket, except that an attack packet is dropped while the last
// packet through the gate was an attack and any packet was queued less than 1000 ms ago.
void SendPacketThrottled(uint8_t* packet, int size);
