/*
 * Converts between the auction's packets, with fields at fixed byte offsets, and its structs. The
 * readers do no length check, so a caller must first make sure the packet has its minimum size.
 * The writers start with WriteRequestHeader, which zeroes the whole request, and then fill in the
 * fields from byte 12 on.
 */
#include "game/windows/trading/AuctionRecords.h"

#include <algorithm>
#include <cstring>

#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"

namespace {

// These tie in with the packet sizes: 28 + 20 * 44 = 908 for the orders and 24 + 20 * 24 = 504 for
// the box.
constexpr int kListingRowSize = 44, kBoxEntrySize = 24;

AuctionPageHeader ReadPageHeader(const uint8_t* at) {
  // A row count of 25 becomes 20, so a loop up to rows stays inside the arrays; a page of -1
  // becomes 0.
  return {std::max(0, ReadI32(at)), std::max(0, ReadI32(at + 4)), std::clamp(ReadI32(at + 8), 0, kAuctionPageRows)};
}

}  // namespace

// Decodes all 20 rows whatever the count says; only the first `rows` of the returned header are
// meant to be used.
AuctionPageHeader ReadAuctionOrders(const uint8_t* packet, std::array<ListingRow, kAuctionPageRows>& rows) {
  for (int i = 0; i < kAuctionPageRows; ++i) {
    const uint8_t* r = packet + 28 + kListingRowSize * i;
    ListingRow& row = rows[static_cast<size_t>(i)];
    row.id = ReadI32(r);
    row.item = DecodeItemData(r + 4);
    row.quantity = ReadI32(r + 12);
    row.unitPrice = ReadI32(r + 16);
    row.minutesLeft = ReadI32(r + 20);
    row.flags = r[24];
    std::memcpy(row.name, r + 28, sizeof row.name - 1);
    row.name[sizeof row.name - 1] = '\0';
  }
  return ReadPageHeader(packet + 16);
}

AuctionPageHeader ReadAuctionBox(const uint8_t* packet, std::array<AuctionBoxEntry, kAuctionPageRows>& entries) {
  for (int i = 0; i < kAuctionPageRows; ++i) {
    const uint8_t* e = packet + 24 + kBoxEntrySize * i;
    entries[static_cast<size_t>(i)] = {ReadI32(e), DecodeItemData(e + 4), ReadI32(e + 12), ReadI32(e + 16), ReadI32(e + 20)};
  }
  return ReadPageHeader(packet + 12);
}

void WriteRequestHeader(uint8_t* out, uint16_t type, uint16_t ownId, int size) {
  // Must precede the header write, which it would otherwise erase; `out` needs room for `size`
  // bytes.
  std::memset(out, 0, static_cast<size_t>(size));
  PacketHeader header;
  header.Size = static_cast<uint16_t>(size);
  header.Type = type;
  header.ID = ownId;
  header.Write(out);
}

AuctionListed ReadAuctionListed(const uint8_t* packet) {
  return {ReadI32(packet + 12), ReadI32(packet + 16), ReadI32(packet + 20), ReadI32(packet + 24)};
}

AuctionBestBid ReadAuctionBestBid(const uint8_t* packet) {
  // Negative prices are raised to 0, since the dialog uses them for its own waiting and
  // unavailable states.
  return {ReadI32(packet + 12), std::max(0, ReadI32(packet + 16)), std::max(0, ReadI32(packet + 20))};
}

void WriteAuctionSearch(uint8_t* out, uint16_t ownId, const AuctionSearch& search) {
  WriteRequestHeader(out, kAuctionSearchType, ownId, kAuctionSearchSize);
  WriteU32(out + 12, static_cast<uint32_t>(search.side));
  WriteU32(out + 16, static_cast<uint32_t>(search.page));
  WriteU32(out + 20, static_cast<uint32_t>(search.type));
  // The cast keeps the bits, so -1 for all classes travels as 0xFFFFFFFF.
  WriteU32(out + 24, static_cast<uint32_t>(search.classFilter));
  WriteU32(out + 28, static_cast<uint32_t>(search.own));
  const char* text = search.text != nullptr ? search.text : "";
  // Copies at most 27 bytes; the last of the 28 stays zero from the header step and ends the text.
  std::memcpy(out + 32, text, strnlen(text, kAuctionSearchTextSize - 1));
}

void WriteAuctionWord(uint8_t* out, uint16_t type, uint16_t ownId, int32_t value) {
  WriteRequestHeader(out, type, ownId, kAuctionIdRequestSize);
  WriteU32(out + 12, static_cast<uint32_t>(value));
}

void WriteAuctionSell(uint8_t* out, uint16_t ownId, int32_t slot, const ItemData& item, int32_t quantity, int32_t price) {
  WriteRequestHeader(out, kAuctionSellType, ownId, kAuctionSellSize);
  WriteU32(out + 12, static_cast<uint32_t>(slot));
  // The encoded item fills the eight bytes from 16 to 23, just before the quantity.
  EncodeItemData(item, out + 16);
  WriteU32(out + 24, static_cast<uint32_t>(quantity));
  WriteU32(out + 28, static_cast<uint32_t>(price));
}

void WriteAuctionTrade(uint8_t* out, uint16_t type, uint16_t ownId, int32_t target, int32_t quantity, int32_t price) {
  WriteRequestHeader(out, type, ownId, kAuctionTradeSize);
  WriteU32(out + 12, static_cast<uint32_t>(target));
  WriteU32(out + 16, static_cast<uint32_t>(quantity));
  WriteU32(out + 20, static_cast<uint32_t>(price));
}
