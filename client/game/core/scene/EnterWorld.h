#pragma once
// Entering the world: what the world-entry record changes in the player data. Both scenes
// that receive the record (character selection, and the field after a server transfer)
// apply it through here and then do their own part.
#include <cstdint>

#include "game/core/data/PacketEnterWorldResult.h"

class ObjectManager;

// Page and character slot from SlotCode, own id, the character record with the entry
// cell, Cp, the 20 quick slots (bytes below 24 made absolute for the record's class) and
// the weather type. A SlotCode of 16 or more names no slot: nothing changes, false.
bool ApplyEnterWorldResult(const PacketEnterWorldResult& packet, ObjectManager& objects);

// What a record with no slot still sets: the character selection takes the server time
// from any whole record, the field takes nothing from such a record.
enum class SlotlessEntry { TakesTime, ChangesNothing };

// The world-entry record as both scenes take it: nothing changes for a record shorter than
// its 1728 bytes; one with no slot sets at most the server time (`slotless`) and answers
// false; else the server time from its header, the player data above and, with the record's
// mark, the chat-channel synchronisation the next field scene carries out.
bool TakeEnterWorldRecord(const uint8_t* packet, uint16_t size, SlotlessEntry slotless);
