// The first frame's mesh tables: the skin list, the mesh list, the footprints of
// "object.bin" as the tools write them, and the slots' creation and ageing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFileWriters.h"
#include "TempFolder.h"
#include "game/core/Log.h"
#include "game/render/MeshManager.h"
#include "game/render/ObjectFootprints.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ScriptedClock.h"

namespace {

// Writes the list, bone, animation and footprint files into a temporary folder, runs the readers
// on them and compares the tables they fill. MeshTables covers what needs no bones: the
// footprints, the mesh list, the skin list and the ageing of slots. BoneTables adds an open log
// and a skin with a bone file, because InitBoneAnimation reports most bad input there and carries
// on. Results land in the manager's own tables and in the globals g_ObjectFootprints and
// g_AnimationIndex, which outlive a test.
std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// No render device exists here. The ageing tests use a slot without a name, so GetMesh has no file
// to load. Members are destroyed in reverse order, so the manager goes while the clock and folder
// still exist.
class MeshTables : public ::testing::Test {
protected:
  testsupport::TempFolder folder;
  platform::testing::MessageBoxRecorder boxes;
  platform::testing::ScriptedClock clock;
  MeshManager meshes;
};

TEST_F(MeshTables, FootprintsAreUnscrambledAndChecked) {
  std::vector<uint8_t> plain(dataformat::kObjectFootprintBytes);
  // The value rises by one about every 37 bytes, so neighbouring regions differ and data that is
  // shifted or left scrambled does not compare equal.
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 7 / 256);
  const std::vector<uint8_t> good = scenefiles::WriteObjectBin(plain);
  // The extra 4 bytes are the check value behind the data.
  ASSERT_EQ(good.size(), dataformat::kObjectFootprintBytes + 4);

  folder.Write("object.bin", AsText(good));
  ASSERT_EQ(1, ReadObjectBin());
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), g_ObjectFootprints));
  EXPECT_TRUE(boxes.shown.empty());

  // The four damaged files are one changed data bit, a changed check value, data cut short, and a
  // check value missing its last two bytes. Each must end in the same single message box; a
  // missing file gets a different one.
  std::vector<uint8_t> flipped = good;
  flipped[300000] ^= 0x40;
  std::vector<uint8_t> wrongCheck = good;
  wrongCheck.back() ^= 1;
  const std::vector<uint8_t> shortData(good.begin(), good.begin() + 1000);
  const std::vector<uint8_t> noCheck(good.begin(), good.end() - 2);
  for (const auto& damaged : {flipped, wrongCheck, shortData, noCheck}) {
    SCOPED_TRACE(damaged.size());
    // The recorder keeps earlier boxes, so it is emptied before each read to make the count of one
    // meaningful.
    boxes.shown.clear();
    folder.Write("object.bin", AsText(damaged));
    EXPECT_EQ(0, ReadObjectBin());
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ("Object.bin File Crashed", boxes.shown[0].text);
    EXPECT_EQ("CheckSum Error", boxes.shown[0].caption);
  }

  boxes.shown.clear();
  std::filesystem::remove(folder.Path() / "object.bin");
  EXPECT_EQ(0, ReadObjectBin());
  ASSERT_EQ(1u, boxes.shown.size());
  EXPECT_EQ("Can't read object.bin", boxes.shown[0].text);
  EXPECT_EQ("ERROR", boxes.shown[0].caption);
}

TEST_F(MeshTables, MeshListNamesTheSlots) {
  // No list has been written yet, and a missing one is reported as false.
  EXPECT_FALSE(meshes.ReadMeshList());
  const std::string longName(80, 'x');
  folder.Write("mesh/meshlist.txt",
               scenefiles::WriteMeshList({{0, "mesh\\a.msh"}, {3047, "effect\\b.msh"}, {3048, "mesh\\c.msh"},
                                          {-1, "mesh\\d.msh"}, {7, longName}}));
  // Entries 3048 and -1 lie outside the slots 0 to 3047. They are passed over and the list still
  // counts as read.
  ASSERT_TRUE(meshes.ReadMeshList());
  EXPECT_STREQ("mesh\\a.msh", meshes.meshes[0].name);
  EXPECT_STREQ("effect\\b.msh", meshes.meshes[3047].name);
  // Of 80 characters 63 are kept, which with the terminator makes 64.
  EXPECT_EQ(std::string(63, 'x'), meshes.meshes[7].name);
  EXPECT_STREQ("", meshes.meshes[1].name);
}

TEST_F(MeshTables, SkinListLoadsUntilItsFirstBadLine) {
  using Skins = std::vector<scenefiles::SkinSpec>;
  const Skins first = {{0, 186, 8, "mesh\\ch01"}};
  // Puts a good line for skin 0 ahead of the given ones, so a case can show what survives when a
  // later line is bad.
  auto after = [&](Skins more) {
    Skins all = first;
    all.insert(all.end(), more.begin(), more.end());
    return scenefiles::WriteSkinList(all);
  };
  // Skin types run from 0 to 99 and motion counts from 1 to 186, and a value outside either gives
  // 0. A line with too few fields merely ends the list, with result 1. Lines read before a bad one
  // stay loaded.
  struct Case {
    const char* what;
    std::string text;
    int result;
    bool firstLoaded;
  } cases[] = {
      {"two skins", after({{99, 1, 2, "mesh\\m99"}}), 1, true},
      {"stops at a short line", after({}) + "5 3\r\n", 1, true},
      {"skin type 100 after a good line", after({{100, 1, 1, "m"}}), 0, true},
      {"negative skin type", scenefiles::WriteSkinList({{-1, 1, 1, "m"}}), 0, false},
      {"no motions", scenefiles::WriteSkinList({{0, 0, 8, "mesh\\ch01"}}), 0, false},
      {"187 motions", scenefiles::WriteSkinList({{0, 187, 8, "mesh\\ch01"}}), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write("Mesh/BoneAni4.txt", c.text);
    // The cases share one manager, so the zeros expected after a case that filled skin 0 show that
    // each call starts from empty records. No bone file exists here, which is why the missing
    // animations do not fail the call.
    EXPECT_EQ(c.result, meshes.InitBoneAnimation());
    EXPECT_EQ(c.firstLoaded ? "mesh\\ch01" : "", std::string(meshes.skins[0].prefix));
    EXPECT_EQ(c.firstLoaded ? 186u : 0u, meshes.skins[0].motionCount);
    EXPECT_EQ(c.firstLoaded ? 8u : 0u, meshes.skins[0].partCount);
    // The && binds before the ?:, so 2 is expected only when the call succeeded and the text lists
    // m99.
    EXPECT_EQ(c.result == 1 && c.text.find("m99") != std::string::npos ? 2u : 0u, meshes.skins[99].partCount);
  }
  std::filesystem::remove(folder.Path() / "Mesh/BoneAni4.txt");
  EXPECT_EQ(0, meshes.InitBoneAnimation());
}

// A skin whose list line names "mesh\\ch01": a root with two bones and its animations.
class BoneTables : public MeshTables {
protected:
  // Bone pairs are parent first, then the bone's own number: bone 1 has no parent, bone 2 hangs
  // from bone 1. The log must be open before InitBoneAnimation runs, since the tests read its
  // lines.
  void SetUp() override {
    LogOpen();
    folder.Write("Mesh/BoneAni4.txt", scenefiles::WriteSkinList({{0, 186, 8, "mesh\\ch01"}}));
    folder.Write("Mesh/ch01.bon", AsText(scenefiles::WriteBoneFile({{-1, 1}, {1, 2}})));
  }
  void TearDown() override { LogClose(); }
  // Writes an animation file and drops `cut` bytes from its end; 64 bytes is one matrix of sixteen
  // floats. The cut must not exceed the file's size.
  void Animation(const std::string& name, uint32_t frames, uint32_t bones, size_t cut = 0) {
    std::vector<uint8_t> bytes = scenefiles::WriteAnimation(frames, bones);
    bytes.resize(bytes.size() - cut);
    folder.Write("Mesh/" + name, AsText(bytes));
  }
  std::string Log() const { return folder.Read(kLogFileName); }
  const SkinRecord& Skin() const { return meshes.skins[0]; }
};

TEST_F(BoneTables, AnimationsFoundInTheFolderLoadIntoOneBlock) {
  // After the skin's prefix ch01 come two digits for the kind and two for the action, so 0101 is
  // kind 1, action 1.
  Animation("ch010101.ani", 2, 2);
  Animation("ch010102.ani", 4, 3, 64);  // promises one matrix more than it holds
  Animation("CH010103.ANI", 1, 3);      // any letter case
  Animation("ch010157.ani", 1, 1);      // action 57: not an animation
  Animation("ch016101.ani", 1, 1);      // weapon kind 61: not an animation
  ASSERT_EQ(1, meshes.InitBoneAnimation());

  EXPECT_EQ(2u, Skin().bones.size());
  EXPECT_EQ(1, Skin().bones[1].parent);
  EXPECT_EQ(3u, Skin().motionCount) << "files 0101..0103";
  EXPECT_EQ(2u, Skin().loadedMotions) << "the broken 0102 is skipped";
  EXPECT_EQ(2u, Skin().frameCounts[0]);
  EXPECT_EQ(1u, Skin().frameCounts[1]) << "0103 moves up into the second motion";
  // The widest animation sets this for the whole skin, even above the two bones of the bone file.
  // Narrower frames are padded so that one stride fits the whole block.
  EXPECT_EQ(3u, Skin().bonesPerFrame);
  // Three frames of three bones: two frames from 0101 and one from 0103. A matrix stands at (frame
  // counted over all motions) * 3 + bone, so motion 1 begins at 6.
  ASSERT_EQ(9u, Skin().keyMatrices.size());
  // Frame 1 of motion 0: bones 0 and 1 from the file, bone 2 padded with the identity.
  EXPECT_EQ(1.0f, Skin().keyMatrices[3 + 1]._41);
  EXPECT_EQ(1.0f, Skin().keyMatrices[3 + 1]._42);
  EXPECT_TRUE(D3DXMATRIX(D3DMATRIX::Identity()) == Skin().keyMatrices[3 + 2]);
  EXPECT_EQ(2.0f, Skin().keyMatrices[6 + 2]._42) << "motion 1 starts after motion 0's frames";
  EXPECT_EQ(9u, Skin().keyQuaternions.size());
  EXPECT_FLOAT_EQ(1.0f, Skin().keyQuaternions[0].w);
  // Kind 1: action 1 is motion 0, action 3 motion 1, action 2 has no file.
  EXPECT_EQ(0, g_AnimationIndex[0][0][0]);
  EXPECT_EQ(1, g_AnimationIndex[0][0][2]);
  const std::string log = Log();
  EXPECT_NE(std::string::npos, log.find("InitBoneAnimation: ch01 numBone=2 aniTypes=186\r\n")) << log;
  // No stored index was written, so the index is rebuilt by searching the folder. The broken file
  // is still among the 3 counted.
  EXPECT_NE(std::string::npos, log.find("Rebuilt animation index: mesh\\ch01, 3 files\r\n")) << log;
  EXPECT_NE(std::string::npos, log.find("Invalid animation payload: mesh\\ch010102.ani\r\n")) << log;
}

TEST_F(BoneTables, AStoredIndexNamesTheFilesAndASkinWithoutAnimationsFails) {
  Animation("ch010101.ani", 1, 1);
  Animation("ch010205.ani", 1, 1);
  // The size is 100 skins * 186 slots * 4 bytes. An entry is a little-endian number one below the
  // file's: 100 names 0101 and 204 names 0205. Both fit in the low byte, so one assignment each is
  // enough.
  std::vector<uint8_t> index(74400, 0);
  index[0] = 100;  // skin 0, slot 0: file 0101
  index[4] = 204;  // slot 1: file 0205
  folder.Write("Mesh/ValidIndex.bin", AsText(index));
  // The list asks for 2 motions, which matches the two slots filled above.
  folder.Write("Mesh/BoneAni4.txt", scenefiles::WriteSkinList({{0, 2, 8, "mesh\\ch01"}}));
  ASSERT_EQ(1, meshes.InitBoneAnimation());
  EXPECT_EQ(2u, Skin().loadedMotions);
  // Skin 0, kind 2: action 5 is motion 1, and so are its fallbacks up to action 10.
  for (int action = 5; action <= 10; ++action) EXPECT_EQ(1, g_AnimationIndex[0][1][action - 1]) << action;
  // Action 11 is outside the fallback range and gets motion 0.
  EXPECT_EQ(0, g_AnimationIndex[0][1][10]);
  EXPECT_EQ(std::string::npos, Log().find("Rebuilt animation index"));

  for (const char* name : {"Mesh/ch010101.ani", "Mesh/ch010205.ani"}) std::filesystem::remove(folder.Path() / name);
  // Bones without a single loadable animation fail the whole call.
  EXPECT_EQ(0, meshes.InitBoneAnimation());
  // A missing bone file only leaves the skin without bones and keys.
  std::filesystem::remove(folder.Path() / "Mesh/ch01.bon");
  EXPECT_EQ(1, meshes.InitBoneAnimation());
  EXPECT_TRUE(Skin().keyMatrices.empty());
  EXPECT_NE(std::string::npos, Log().find("InitBoneAnimation: cannot open mesh\\ch01.bon\r\n"));
}

TEST_F(BoneTables, BoneFilesBeyondTheTableOrWithABoneTwiceAreRefused) {
  Animation("ch010101.ani", 1, 3);
  std::vector<std::pair<int32_t, int32_t>> huge;
  // The numbers stay within 1 to 79, so it is the count that breaks the limit. They also repeat
  // from the 80th pair on, yet the expected line is the one about the count, not the one about a
  // bone listed twice.
  for (int32_t i = 0; i < 300000; ++i) huge.push_back({-1, 1 + i % 79});
  std::vector<std::pair<int32_t, int32_t>> full;
  // Numbers 0 to 79 once each, exactly the 80 bones allowed.
  for (int32_t id = 0; id < 80; ++id) full.push_back({-1, id});
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    size_t bones;
    const char* line;
  };
  const Case cases[] = {
      {"300,000 pairs", huge, 0, "InitBoneAnimation: more than 80 bones in mesh\\ch01.bon\r\n"},
      {"bone 2 twice", {{-1, 1}, {1, 2}, {-1, 2}}, 0, "InitBoneAnimation: bone 2 twice in mesh\\ch01.bon\r\n"},
      {"every slot of the table", full, 80, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write("Mesh/ch01.bon", AsText(scenefiles::WriteBoneFile(c.pairs)));
    // A refused bone file costs the skin its bones but not the call. The accepted case relies on
    // the animation written above, since bones with no animation would return 0.
    EXPECT_EQ(1, meshes.InitBoneAnimation());
    EXPECT_EQ(c.bones, Skin().bones.size());
    if (c.line != nullptr) {
      EXPECT_NE(std::string::npos, Log().find(c.line)) << Log();
    }
  }
}

TEST_F(BoneTables, ASkinListedTwiceKeepsItsFirstLine) {
  Animation("ch010101.ani", 1, 1);
  folder.Write("Mesh/ch02.bon", AsText(scenefiles::WriteBoneFile({{-1, 1}})));
  // The 500 frames make it plain if the ignored second line were loaded after all: the key count
  // and the last frame count below would change.
  Animation("ch020101.ani", 500, 1);
  // Every slot of skin 0 names file 0101, so the first line loads all 186 motions.
  std::vector<uint8_t> index(74400, 0);
  for (int slot = 0; slot < 186; ++slot) index[4 * slot] = 100;
  folder.Write("Mesh/ValidIndex.bin", AsText(index));
  folder.Write("Mesh/BoneAni4.txt",
               scenefiles::WriteSkinList({{0, 186, 8, "mesh\\ch01"}, {0, 1, 3, "mesh\\ch02"}}));
  ASSERT_EQ(1, meshes.InitBoneAnimation());
  EXPECT_STREQ("mesh\\ch01", Skin().prefix);
  EXPECT_EQ(8u, Skin().partCount);
  EXPECT_EQ(186u, Skin().loadedMotions);
  // 186 motions of one frame and one bone each.
  EXPECT_EQ(186u, Skin().keyMatrices.size());
  EXPECT_EQ(1u, Skin().frameCounts[185]);
  EXPECT_NE(std::string::npos, Log().find("InitBoneAnimation: skin type 0 listed again, line ignored\r\n")) << Log();
}

TEST_F(BoneTables, IndexEntriesThatNameNoFourDigitFileAreSkipped) {
  Animation("ch010101.ani", 1, 1);
  std::vector<uint8_t> index(74400, 0);
  // An entry is one below its file number, so 100 is good, -1 would name file 0, and 9999 would
  // need the five digits of 10000.
  const int32_t entries[] = {100, 0x7FFFFFFF, -1, 9999};
  // The entries are stored low byte first. The cast to unsigned comes before the shift, so -1 is
  // written as four 0xFF bytes.
  for (size_t slot = 0; slot < std::size(entries); ++slot)
    for (int byte = 0; byte < 4; ++byte)
      index[4 * slot + byte] = static_cast<uint8_t>(static_cast<uint32_t>(entries[slot]) >> (8 * byte));
  folder.Write("Mesh/ValidIndex.bin", AsText(index));
  folder.Write("Mesh/BoneAni4.txt", scenefiles::WriteSkinList({{0, 4, 8, "mesh\\ch01"}}));
  ASSERT_EQ(1, meshes.InitBoneAnimation());
  // One usable entry of four is enough for the call to succeed.
  EXPECT_EQ(1u, Skin().loadedMotions);
  for (const char* line : {"Invalid animation index: mesh\\ch01 slot 1 holds 2147483647\r\n",
                           "Invalid animation index: mesh\\ch01 slot 2 holds -1\r\n",
                           "Invalid animation index: mesh\\ch01 slot 3 holds 9999\r\n"})
    EXPECT_NE(std::string::npos, Log().find(line)) << line;
}

TEST_F(MeshTables, MeshesAreAgedAfterTheirTimeToLive) {
  EXPECT_EQ(nullptr, meshes.GetMesh(3048, 0, 1000));
  clock.ms = 10'000;
  KNMesh* mesh = meshes.GetMesh(3047, 1, 180'000);
  ASSERT_NE(nullptr, mesh);
  EXPECT_EQ(1, mesh->textureList);
  // The repeated request returns the same object and overwrites its texture list.
  EXPECT_EQ(mesh, meshes.GetMesh(3047, 0, 180'000));
  EXPECT_EQ(0, mesh->textureList);

  // The age is 190,000 - 10,000 = 180,000. A mesh is dropped only when its age exceeds the
  // time-to-live.
  meshes.AgeMeshes(10'000 + 180'000);  // exactly its time-to-live: kept
  EXPECT_EQ(mesh, meshes.meshes[3047].mesh);
  meshes.AgeMeshes(10'000 + 180'001);  // within 1200 ms of the last pass: no pass
  EXPECT_EQ(mesh, meshes.meshes[3047].mesh);
  // This is 1200 ms after the pass at 190,000, which is enough for a new one. The age is now
  // 181,200, so the object is freed and `mesh` must not be used from here on.
  meshes.AgeMeshes(10'000 + 181'200);
  EXPECT_EQ(nullptr, meshes.meshes[3047].mesh);
}

TEST_F(MeshTables, UsesBetweenAgeingCallsTakeTheTimeOfTheLastCall) {
  clock.ms = 10'000;
  KNMesh* mesh = meshes.GetMesh(3047, 0, 180'000);
  ASSERT_NE(nullptr, mesh);
  EXPECT_EQ(10'000u, mesh->lastUse) << "before the first ageing call the clock is read";
  meshes.AgeMeshes(20'000);
  clock.ms = 25'000;
  ASSERT_EQ(mesh, meshes.GetMesh(3047, 0, 180'000));
  // The stamp is the time passed to the last AgeMeshes, not the 25,000 on the clock.
  EXPECT_EQ(20'000u, mesh->lastUse);
  meshes.AgeMeshes(20'000 + 180'000);  // its time-to-live from the stamp: kept
  EXPECT_EQ(mesh, meshes.meshes[3047].mesh);
  // Counted from 20,000 the age is 181,200 and the mesh goes. Counted from 25,000 it would be
  // 176,200 and the mesh would stay, so this tells the two stamps apart.
  meshes.AgeMeshes(20'000 + 181'200);
  EXPECT_EQ(nullptr, meshes.meshes[3047].mesh);
}

}  // namespace
