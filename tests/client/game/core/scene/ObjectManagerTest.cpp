// The scene tree: the walks, scene changes, removal and the two tables.
#include <cstring>
#include <memory>

#include "SceneFixture.h"
#include "game/core/Log.h"
#include "game/core/data/LittleEndian.h"
#include "game/field/KNFieldScene.h"
#include "game/render/RenderDevice.h"
#include "game/world/KNObject.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/windows/options/ChatChannels.h"
#include "game/windows/options/ClientSettings.h"
#include "SceneFileWriters.h"

namespace {

// The tests read the order of calls from the shared trace, where each TraceNode adds its name and
// the event it received.
class ObjectManagerTest : public SceneFixture {
protected:
  ObjectManagerTest() { scenefiles::SaveCharacterSet(folder.Path().string()); }
};

// Builds a zeroed packet with its size at offset 0, type at 4 and id at 6, all 16 bits. The size
// must be at least 8, because the header is written without a check.
std::vector<uint8_t> Packet(uint16_t type, uint16_t size, uint16_t id = 0) {
  std::vector<uint8_t> p(size);
  WriteU16(p.data(), size);
  WriteU16(p.data() + 4, type);
  WriteU16(p.data() + 6, id);
  return p;
}

// A scene that consumes every packet itself.
class GreedyScene : public KNScene {
public:
  // A nonzero answer means the packet is consumed and the walk goes no further.
  int OnPacketEvent(int, const uint8_t*) override { return 1; }
};

TEST_F(ObjectManagerTest, NodesLinkedBesideASiblingKeepTheListWholeAtBothEnds) {
  KNScene* scene = Install();
  auto* a = new TraceNode("a", &trace);
  auto* b = new TraceNode("b", &trace);
  // AddChild puts a node at the front, so adding b and then a gives the order a, b.
  scene->EffectGroup->AddChild(b);
  scene->EffectGroup->AddChild(a);
  auto* first = new TraceNode("first", &trace);
  auto* middle = new TraceNode("middle", &trace);
  auto* last = new TraceNode("last", &trace);
  // The three links cover the head, the middle and the tail, giving first, a, middle, b, last.
  // Linking before the head must also move the group's FirstChild.
  first->LinkBefore(a);
  middle->LinkAfter(a);
  last->LinkAfter(b);
  EXPECT_EQ(scene->EffectGroup->FirstChild, first);
  for (TreeNode* n : {static_cast<TreeNode*>(first), static_cast<TreeNode*>(middle), static_cast<TreeNode*>(last)})
    EXPECT_EQ(n->Parent, scene->EffectGroup);
  const auto packet = Packet(0x999, 12, 7);
  objects->OnPacketEvent(0x999, packet.data());
  EXPECT_EQ(trace, (std::vector<std::string>{"first:packet", "a:packet", "middle:packet", "b:packet", "last:packet"}));
  // Backward links agree, so each node leaves the list cleanly.
  delete middle;
  // Deleting the head has to make a the first child, and deleting the tail has to leave b without
  // a next sibling. Both are checked below.
  delete first;
  delete last;
  trace.clear();
  objects->OnPacketEvent(0x999, packet.data());
  EXPECT_EQ(trace, (std::vector<std::string>{"a:packet", "b:packet"}));
  EXPECT_EQ(a->PrevSibling, nullptr);
  EXPECT_EQ(b->NextSibling, nullptr);
}

TEST_F(ObjectManagerTest, WalksVisitLiveNodesDepthFirstNewestChildFirst) {
  KNScene* scene = Install();
  auto* a = new TraceNode("a", &trace);
  auto* b = new TraceNode("b", &trace);
  auto* gone = new TraceNode("gone", &trace);
  scene->EffectGroup->AddChild(b);
  scene->EffectGroup->AddChild(a);  // newest first
  a->AddChild(new TraceNode("a1", &trace));
  // This node is newer than a1 and would be visited before it, but its Removed flag hides it
  // together with the child below it.
  a->AddChild(gone);
  gone->AddChild(new TraceNode("under-gone", &trace));
  gone->Removed = 1;

  const auto packet = Packet(0x999, 12, 7);
  objects->OnPacketEvent(0x999, packet.data());
  EXPECT_EQ(trace, (std::vector<std::string>{"a:packet", "a1:packet", "b:packet"}));

  trace.clear();
  // Consuming ends the whole walk: neither a's own child nor its sibling b gets the packet.
  a->packetAnswer = 1;  // consumed: nobody after a hears it
  objects->OnPacketEvent(0x999, packet.data());
  EXPECT_EQ(trace, (std::vector<std::string>{"a:packet"}));

  trace.clear();
  Install<GreedyScene>();
  // The purge frees the replaced scene with its whole tree, so a and b must not be used from here
  // on.
  objects->PurgeRemovedNodes();
  objects->OnPacketEvent(0x999, packet.data());
  EXPECT_TRUE(trace.empty()) << "a scene that consumes keeps its children from the packet";
}

TEST_F(ObjectManagerTest, NodesAddedDuringAWalkAreVisitedOnlyAheadOfIt) {
  KNScene* scene = Install();
  auto* first = new TraceNode("first", &trace);
  auto* second = new TraceNode("second", &trace);
  scene->EffectGroup->AddChild(second);
  scene->EffectGroup->AddChild(first);
  // Limits the callback to a single addition, however often the node is visited.
  bool added = false;
  first->onVisit = [&] {
    if (added) return;
    added = true;
    // The character group is walked before the effect group, so this node comes too late for the
    // current walk. The one added under second is still ahead and is reached.
    scene->CharacterGroup->AddChild(new TraceNode("behind", &trace));  // already visited
    second->AddChild(new TraceNode("ahead", &trace));
  };
  objects->OnKeyDownEvent('A');
  EXPECT_EQ(trace, (std::vector<std::string>{"first:key", "second:key", "ahead:key"}));
}

TEST_F(ObjectManagerTest, AFrameStepOfZeroSkipsChildrenButTheyStillRender) {
  KNScene* scene = Install();
  auto* parent = new TraceNode("parent", &trace);
  parent->AddChild(new TraceNode("child", &trace));
  // The answer 0 cuts off only the step walk. Rendering is a walk of its own and still reaches the
  // child.
  parent->stepAnswer = 0;
  scene->EffectGroup->AddChild(parent);
  objects->FrameMove(0);
  objects->RenderScene();
  EXPECT_EQ(trace, (std::vector<std::string>{"parent:step", "parent:render", "child:render"}));
}

TEST_F(ObjectManagerTest, FindNodeSkipsRemovedSubtreesAndZero) {
  KNScene* scene = Install();
  auto* live = new TraceNode("live", &trace, 5);
  auto* removed = new TraceNode("removed", &trace, 6);
  removed->AddChild(new TraceNode("below", &trace, 7));
  // Flagging the parent also hides node 7 below it, although that node carries no flag itself.
  removed->Removed = 1;
  scene->EffectGroup->AddChild(live);
  scene->EffectGroup->AddChild(removed);
  scene->CharacterGroup->AddChild(new TraceNode("character", &trace, 8));
  EXPECT_EQ(objects->FindNode(5), live);
  EXPECT_EQ(objects->FindNode(0), nullptr);
  EXPECT_EQ(objects->FindNode(6), nullptr);
  EXPECT_EQ(objects->FindNode(7), nullptr);
  // The group searched is the character group: it finds 8 there but not 5, which lives in the
  // effect group.
  EXPECT_NE(objects->FindNodeInGroup2(8), nullptr);
  EXPECT_EQ(objects->FindNodeInGroup2(5), nullptr) << "the group search stays in the group";
}

TEST_F(ObjectManagerTest, RemovedNodesAreFreedAfterTheFrameAndForgotten) {
  KNScene* scene = Install();
  bool deleted = false;
  auto* doomed = new TraceNode("doomed", &trace);
  // The node reports its destruction through this flag, so the test never has to look at a freed
  // pointer.
  doomed->deleted = &deleted;
  scene->EffectGroup->AddChild(doomed);
  scene->OverlayGroup->Target = doomed;

  // Removal takes two stages. This call flags the node, clears the pointers to it and asks for a
  // purge, while the memory lasts until PurgeRemovedNodes. Without the clearing, the overlay's
  // target would dangle after the purge.
  objects->RemoveNode(doomed);
  EXPECT_EQ(scene->OverlayGroup->Target, nullptr);
  EXPECT_EQ(objects->PendingPurge, 1);
  objects->FrameMove(0);
  EXPECT_TRUE(trace.empty()) << "a removed node is hidden from every walk at once";
  EXPECT_FALSE(deleted);
  objects->PurgeRemovedNodes();
  EXPECT_TRUE(deleted);
  EXPECT_EQ(objects->PendingPurge, 0);
  EXPECT_EQ(scene->EffectGroup->FirstChild, nullptr);

  // Nodes flagged by their own code are found by the next frame step.
  auto* flagged = new TraceNode("flagged", &trace);
  scene->EffectGroup->AddChild(flagged);
  // Setting the flag directly bypasses RemoveNode, so no purge is pending until the frame step
  // notices the node.
  flagged->Removed = 1;
  objects->FrameMove(0);
  EXPECT_EQ(objects->PendingPurge, 1);
}

TEST_F(ObjectManagerTest, StorageUpdatesInCharacterSelectionAreTakenByTheManager) {
  KNScene* scene = Install();
  // The scene is a plain one, and its Kind is what makes the manager keep these packets to itself.
  scene->Kind = kKindSelectChar;
  auto* listener = new TraceNode("listener", &trace);
  scene->EffectGroup->AddChild(listener);
  struct Case {
    uint16_t subCode, slot;
    bool stored;
  };
  // Slot 127 is the last one accepted and 128 is ignored. Sub code 1 has a valid slot but stores
  // nothing.
  for (const Case c : {Case{2, 3, true}, Case{2, 127, true}, Case{2, 128, false},
                       Case{1, 4, false}}) {
    auto packet = Packet(0x182, 24);
    // The body has the sub code at offset 12, the slot at 14 and the eight item bytes from 16 to
    // the end at 24.
    WriteU16(packet.data() + 12, c.subCode);
    WriteU16(packet.data() + 14, c.slot);
    std::memset(packet.data() + 16, 0xAB, 8);
    objects->OnPacketEvent(0x182, packet.data());
    // Slot 128 has no entry to look at, so that case is judged only by the untouched slots checked
    // after the loop.
    if (c.slot < 128) {
      EXPECT_EQ(objects->StorageItems[c.slot][0], c.stored ? 0xAB : 0) << c.slot;
    }
  }
  EXPECT_TRUE(trace.empty()) << "never offered to the tree";
  uint8_t zero[8] = {};
  // Includes the neighbours of the two written slots, 2 and 4 around 3 and 126 before 127, to
  // catch a write that spills over.
  for (int i : {0, 1, 2, 4, 126}) EXPECT_EQ(std::memcmp(objects->StorageItems[i], zero, 8), 0);
}

TEST_F(ObjectManagerTest, ChangeSceneBuildsScenesByNumber) {
  objects->ChangeScene(kSceneSelectServer);
  KNScene* server = g_CurrentScene;
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->Kind, kKindSelectServer);
  EXPECT_EQ(server->Parent, objects->Root);

  objects->ChangeScene(kSceneSelectServer);  // the same number: nothing happens
  EXPECT_EQ(g_CurrentScene, server);

  objects->ChangeScene(kSceneSelectChar);
  EXPECT_EQ(g_CurrentScene->Kind, kKindSelectChar);
  // The replaced scene is listed and flagged but still alive, which is why server can be read on
  // the next line. After the purge it is gone.
  EXPECT_EQ(objects->ReplacedScenes, std::vector<KNScene*>{server});
  EXPECT_EQ(server->Removed, 1);
  objects->PurgeRemovedNodes();
  EXPECT_TRUE(objects->ReplacedScenes.empty());

  // No scene has the number 3, so the player gets one error box.
  objects->ChangeScene(3);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Create Scene Fail.");
  EXPECT_EQ(boxes.shown[0].caption, "Error");
  EXPECT_EQ(boxes.shown[0].style, platform::MB_SYSTEMMODAL);
}

// Two scene-changing records in one read change the scene twice before the frame ends:
// both replaced scenes are freed by the purge after it, round after round.
TEST_F(ObjectManagerTest, EveryReplacedSceneIsFreedByTheNextPurge) {
  // The count is shared with the scenes: the one still current at the end is freed by the
  // fixture's teardown, after this body's locals are gone.
  const auto freed = std::make_shared<int>(0);
  class NotingScene : public KNScene {
  public:
    explicit NotingScene(std::shared_ptr<int> count) : count_(std::move(count)) {}
    ~NotingScene() override { ++*count_; }

  private:
    std::shared_ptr<int> count_;
  };
  // Makes the scene current, initialises it and links it under the root, without purging. Calls
  // made back to back therefore leave several replaced scenes waiting.
  const auto install = [&] {
    auto* scene = new NotingScene(freed);
    objects->SetCurrentScene(scene);
    scene->InitializeScene();
    objects->Root->AddChild(scene);
    return scene;
  };
  // Only scenes are counted, by type, so other nodes under the root do not disturb the result.
  const auto scenesUnderRoot = [&] {
    int scenes = 0;
    for (TreeNode* node = objects->Root->FirstChild; node != nullptr; node = node->NextSibling)
      scenes += dynamic_cast<KNScene*>(node) != nullptr ? 1 : 0;
    return scenes;
  };
  install();
  for (int round = 1; round <= 3; ++round) {
    install();
    KNScene* current = install();
    objects->PurgeRemovedNodes();
    // Each round replaces the scene left from the round before and the first of its own two. After
    // round 3, seven scenes have been made, six are freed and one is current.
    EXPECT_EQ(*freed, 2 * round);
    EXPECT_EQ(scenesUnderRoot(), 1);
    EXPECT_EQ(g_CurrentScene, current);
    EXPECT_TRUE(objects->ReplacedScenes.empty());
  }
}

TEST_F(ObjectManagerTest, SceneNineBuildsTheCurrentSceneAnew) {
  folder.Write("Mixlist.bin", std::string(272000, '\0'));  // the field's recipes, all empty
  objects->ChangeScene(kSceneField);
  KNScene* first = g_CurrentScene;
  objects->ChangeScene(kSceneRecreate);
  EXPECT_NE(g_CurrentScene, first);
  EXPECT_EQ(g_CurrentScene->Kind, kKindField);
  // The recreate number is a request, not a scene: the manager keeps the field's number, so the
  // same request can be made again.
  EXPECT_EQ(objects->SceneNumber, kSceneField);
  EXPECT_TRUE(boxes.shown.empty()) << "the game goes on";
}

TEST_F(ObjectManagerTest, TheFieldSceneSendsTheChatChannelsThatChanged) {
  g_SettingsLoaded = 1;
  g_Settings.chat_pvt = 0;
  g_ChatSyncEnabled = 1;
  g_ChatSyncPending = 1;
  objects->OwnObjectId = 42;
  ASSERT_TRUE(scenefiles::SaveEmptyField(folder.Path().string(), 0, 0));  // the record's field
  objects->ChangeScene(kSceneField);
  // One channel is off, so one message is queued. It carries the own object id at offset 6 and the
  // command text from offset 16.
  ASSERT_EQ(socket.Queued.size(), 1u);
  EXPECT_EQ(socket.Queued[0].size(), 144u);
  EXPECT_EQ(ReadU16(socket.Queued[0].data() + 4), 0x333);
  EXPECT_EQ(ReadU16(socket.Queued[0].data() + 6), 42);
  EXPECT_STREQ(reinterpret_cast<const char*>(socket.Queued[0].data() + 16), "whisper off");
  // Clearing the flag on sending keeps the same change from being sent again.
  EXPECT_EQ(g_ChatSyncPending, 0);
}

TEST_F(ObjectManagerTest, AReplacedSceneHandsItsNoticeOverForLonger) {
  KNScene* old = Install();
  old->NoticePanel->SetText("Manutencao em 5 minutos", 4000);
  old->NoticePanel->Show(1, 0);
  // Noted before the scene is replaced, to compare with the new panel's time.
  const uint32_t shownAt = old->NoticePanel->showTime;
  KNScene* next = Install();
  EXPECT_STREQ(next->NoticePanel->label->GetText(), "Manutencao em 5 minutos");
  EXPECT_EQ(next->NoticePanel->visible, 1);
  // The start time is carried over unchanged while the duration grows from 4000 to 10000, so the
  // notice is extended from its first showing and not restarted.
  EXPECT_EQ(next->NoticePanel->showTime, shownAt);
  EXPECT_EQ(next->NoticePanel->duration, 10000);
}

TEST_F(ObjectManagerTest, ResourceTableReadsWholeShortAndMissingFiles) {
  // No file has been written yet: this returns 1 and leaves the table zeroed, while the short file
  // below returns 0.
  EXPECT_EQ(objects->LoadRC(), 1);
  EXPECT_EQ(objects->RCTable[0].id, 0);

  auto bytes = scenefiles::WriteRCTable({{"IDC_OK", 11}, {"IDC_CANCEL", 12}});
  // Entries take 52 bytes, so this keeps two whole ones and 30 bytes of the third.
  bytes.resize(52 * 2 + 30);  // a short file: the rest stays zero
  folder.Write("UI/RC.bin", std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(objects->LoadRC(), 0);
  EXPECT_STREQ(objects->RCTable[1].name, "IDC_CANCEL");
  EXPECT_EQ(objects->RCTable[1].id, 12);
  EXPECT_EQ(objects->RCTable[2].id, 0);
  EXPECT_EQ(objects->RCTable[2].name[0], '\0');
}

TEST_F(ObjectManagerTest, MotionTablesReadBothLineFormats) {
  scenefiles::Motion walk;
  // Every variant gets its own numbers, so a value tells which variant it came from: 13 and 43 can
  // only be variant 3.
  for (int v = 0; v < 4; ++v) walk.animation[v] = 10 + v, walk.frameTime[v] = 40 + v;
  walk.sound = 7;
  scenefiles::Motion roar;
  roar.animation[0] = 3, roar.frameTime[0] = 55, roar.sound = 9;
  // Skin types 70 and -1 are out of range and stand before the valid block 5. If a skipped block
  // were not read to its end, block 5 would come out wrong.
  folder.Write("AniSound4.txt",
               scenefiles::WriteAniSound({{1, {walk}}, {70, {roar}}, {-1, {roar}}, {5, {walk, roar}}}));
  LogOpen();
  objects->LoadAniSound();
  LogClose();
  // The indexes are skin type, row and motion, where row 0 is the frame time, row 1 the animation
  // and row 2 the sound. The variants table puts the variant number in front.
  EXPECT_EQ(g_AniSound[1][0][0], 40);  // variant 0 copied into the main table
  EXPECT_EQ(g_AniSound[1][1][0], 10);
  EXPECT_EQ(g_AniSound[1][2][0], 7);
  EXPECT_EQ(g_AniSoundVariants[3][1][1][0], 13);
  EXPECT_EQ(g_AniSoundVariants[3][1][0][0], 43);
  // Motion 1 of skin type 5 is the second motion of its block, the roar.
  EXPECT_EQ(g_AniSound[5][1][1], 3) << "a block with no room is skipped, the next one read";
  EXPECT_EQ(g_AniSound[5][0][1], 55);
  EXPECT_EQ(g_AniSound[5][2][1], 9);
  const std::string log = folder.Read(kLogFileName);
  for (const char* line : {"AniSound4.txt: skin type 70 out of range, block skipped\r\n",
                           "AniSound4.txt: skin type -1 out of range, block skipped\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << log;
}

TEST_F(ObjectManagerTest, ForgettingAnObjectClearsTheEffectsThatFollowIt) {
  KNScene* scene = Install<KNFieldScene>();
  KNObject object;
  object.scene = scene;
  auto* spark = new TraceNode("spark", &trace);
  auto* trail = new TraceNode("trail", &trace);
  spark->AddChild(trail);
  // A flagged node stays in memory until the purge, so its pointer to the object has to be cleared
  // like that of a live one.
  trail->Removed = 1;
  scene->EffectGroup->AddChild(spark);
  spark->Target = trail->Target = &object;
  // The effects outlive the object, which is a local of this test, so they must let go of it
  // before it is destroyed.
  objects->ForgetObject(&object);
  EXPECT_EQ(spark->Target, nullptr);
  EXPECT_EQ(trail->Target, nullptr) << "removed nodes too";
}

}  // namespace
