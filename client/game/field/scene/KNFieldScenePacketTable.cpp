// The field's type table: which handler takes each server record. Types not listed are
// not the field's (0: the walk goes on to the other nodes). The minimum size of each row
// is the shared minimum table's; a row with an exact size takes no other.
#include <algorithm>

#include "game/core/net/PacketType.h"
#include "game/field/KNFieldScene.h"

namespace {

using F = KNFieldScene;

// Maps each record type to a member function for OnPacketEvent, which finds the row by binary
// search and calls its handler with the raw packet. The third value is the exact size demanded,
// with 0 leaving only the minimum check. Several types may share one handler, as 0x367, 0x39D and
// 0x39E do. A null handler is tested for only in the branch for character records, so a row may
// hold one only if its type is covered there. The whisper and chat rows, 0x333 and 0x334, are the
// 819 and 820 that branch names.
constexpr F::PacketRow kRows[] = {
    {0x105, &F::OnPartyMessageLine, 0},
    {0x10A, &F::OnAccountData, 0},
    {0x114, &F::OnEnterWorldResult, 0},
    {0x116, &F::OnSaveCharacter, 0},
    {0x16F, &F::OnRemoveObjectPacket, 0},
    {0x171, &F::OnItemReceived, 0},
    {0x175, &F::OnSetItemSlot, 0},
    {0x17C, &F::OnShopList, 0},
    {0x18B, &F::OnZoneWeatherPacket, 0},
    {0x18D, &F::OnCityOwnerlessPacket, 0},
    {0x196, &F::OnShopClosePacket, 0},
    {0x19C, &F::OnStorageClosePacket, 0},
    {0x1C2, &F::OnItemPricesPacket, 0},
    {0x1C5, &F::ConsumePacket, 0},
    {0x1C6, &F::OnQuizQuestionPacket, 0},
    {0x1D0, &F::OnShopList, 0},
    {0x1E1, &F::OnCharacterList, 3632},
    {0x26E, &F::OnCreateGate, 0},
    {0x292, &F::OnLeaveFieldPacket, 0},
    {0x301, &F::OnDonateShopOpenPacket, 0},
    {0x333, &F::OnWhisperPacket, 0},
    {0x334, &F::OnChatMessage, 0},
    {0x338, &F::OnKillLog, 0},
    {0x339, &F::OnStorageGoldPacket, 0},
    {0x347, &F::OnDailyMissionPacket, 0},
    {0x364, &F::OnCreateHuman, 0},
    {0x366, nullptr, 0},  // forwarded to the mover
    {0x367, &F::OnAttackResult, 0},
    {0x36C, nullptr, 0},  // forwarded to the mover
    {0x374, &F::OnGateStatePacket, 0},
    {0x376, &F::OnItemMove, 0},
    {0x378, &F::OnQuickSlotPacket, 0},
    {0x379, &F::ConsumePacket, 0},
    {0x37A, &F::OnItemSold, 0},
    {0x37D, &F::OnPartyMemberPacket, 0},
    {0x37E, &F::OnPartyLeave, 0},
    {0x37F, &F::OnPartyJoin, 0},
    {0x387, &F::OnStorageGoldWithdrawPacket, 0},
    {0x388, &F::OnStorageGoldDepositPacket, 0},
    {0x39D, &F::OnAttackResult, 0},
    {0x39E, &F::OnAttackResult, 0},
    {0x3A1, &F::OnCountdownPacket, 0},
    {0x3A2, &F::OnMapAttributeRect, 0},
    {0x3A3, &F::OnPlaySoundPacket, 0},
    {0x3A4, &F::OnHudCheckPacket, 0},
    {0x3A7, &F::OnCloseNpcWindowsPacket, 0},
    {0x3A8, &F::OnGuildInfoPacket, 0},
    {0x3AC, &F::OnWarStatePacket, 0},
    {0x3AE, &F::OnServerClosePacket, 0},
    {0x3B0, &F::OnCounterValuePacket, 0},
    {0x3B2, &F::OnNamedOfferPacket, 0},
    {0x3B3, &F::OnNamedOfferEndPacket, 0},
    {0x3BB, &F::OnCounterPairPacket, 0},
    {0x3CF, &F::OnCounterStartPacket, 0},
    {0x3D0, &F::OnCounterProgressPacket, 0},
    {0x3DB, &F::OnDungeonReadyPacket, 0},
    {0x3DC, &F::OnDungeonRefusedPacket, 0},
    {0x3DD, &F::OnResurrectEnablePacket, 0},
    {0x3DE, &F::OnResurrectOfferPacket, 0},
    {0x3E1, &F::OnInspectPacket, 0},
    {0x3E3, &F::OnExchangeBookPacket, 0},
    {0x3E7, &F::OnExchangeResultPacket, 0},
    {0x3E8, &F::OnSpecialShopList, 0},
    {0x3F1, &F::OnAuctionOrdersPacket, 0},
    {0x3F7, &F::OnAuctionBoxPacket, 0},
    {0x3F9, &F::OnAuctionListedPacket, 0},
    {0x3FA, &F::OnAuctionOpenPacket, 0},
    {0x3FC, &F::OnAuctionBestBidPacket, 0},
    {0x457, &F::OnNameTagTablePacket, 0},
    {0x52A, &F::OnServerTransfer, 0},
    {0x755, &F::OnMacroMessagePacket, 0},
    {0x7B1, &F::OnNoticeTexts, 0},
    {0x905, &F::OnFriendListPacket, 0},
    {0x907, &F::OnFriendStatePacket, 0},
    {0x90C, &F::OnFriendRequest, 0},
    {0xA08, &F::OnMarketListPacket, 0},
    {0xAA1, &F::OnShopPrice, 0},
    {0xAA2, &F::OnListRows28Packet, 0},
    {0xDC3, &F::OnSlotRecordsPacket, 0},
    {0x2132, &F::OnServerValuesPacket, 0},
    {0x5000, &F::OnChatTextPacket, 0},
};

// Adding or removing a row must change this number too, so a row lost or doubled by accident stops
// the build.
static_assert(std::size(kRows) == 81);
// The binary search needs ascending types; a row out of place could make its own type or others
// unreachable. Equal neighbours still pass this test, and the search would then take the first of
// them.
static_assert(std::ranges::is_sorted(kRows, {}, &F::PacketRow::type));

}  // namespace

// The span points at the constant table itself, so it stays valid for the whole run and callers
// need not copy it.
std::span<const KNFieldScene::PacketRow> KNFieldScene::PacketRows() { return kRows; }
