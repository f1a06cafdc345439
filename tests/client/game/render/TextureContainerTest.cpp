// The three texture containers and the load choices: sizes, FourCC, names, RS10 refusals,
// 16-bit formats and mip chains.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TextureFileWriters.h"
#include "game/render/texture/TextureFile.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/d3dx/ImageFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An RS10 file: the magic and a TGA header of that colour-map type, image type and size.
Bytes Rs10(uint8_t colourMapType, uint8_t imageType, uint16_t width, uint16_t height) {
  // The TGA header starts at byte 4, so its width lies at bytes 16 and 17 and its height at 18 and
  // 19, low byte first: 8193 is stored as 01 20. The closing 32 and 0x28 mean 32 bits per pixel, 8
  // of them alpha, with the top row first.
  Bytes file = {'R', 'S', '1', '0', 0, colourMapType, imageType, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(height),
                static_cast<uint8_t>(height >> 8), 32, 0x28};
  // At 200 bytes the restored size tells the two forms apart: 200 - 4 + 18 = 214 as a TGA, 199 as
  // a DDS.
  file.resize(200, 0x55);
  return file;
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores. A
// refused row leaves its form as {}, since the test returns before comparing it.
struct FormCase {
  const char* name;
  Bytes file;
  bool rnsName;
  size_t restoredSize;  // 0: refused
  ContainerForm form;
};

// Gives TEST_P its parameter type and holds no state. The plain TESTs below share the suite name
// but do not derive from this class; the instantiated cases are registered with the prefix Cases/,
// so the two groups stay apart.
class ContainerForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(ContainerForms, RestoreByNameAndContent) {
  const FormCase& c = GetParam();
  ContainerForm form = ContainerForm::Tga;
  const Bytes restored = RestoreContainer(c.file, c.rnsName, &form);
  EXPECT_EQ(restored.size(), c.restoredSize);
  // A refused file restores to nothing, and the checks below would read outside an empty buffer.
  if (c.restoredSize == 0) return;
  EXPECT_EQ(form, c.form);
  if (form == ContainerForm::Tga) {
    // A TGA loses its four magic bytes and is otherwise copied, so the comparison runs over the
    // whole rest of the file.
    EXPECT_TRUE(std::equal(c.file.begin() + 4, c.file.end(), restored.begin()));
    // The signature is 18 bytes with its final zero, which is why the bytes are compared with
    // memcmp and a length.
    EXPECT_EQ(0, std::memcmp(restored.data() + restored.size() - 18, "TRUEVISION-XFILE.\0", 18));
  } else {
    EXPECT_EQ(0, std::memcmp(restored.data(), "DDS", 3));
    // Four leading bytes become the three of "DDS", so what follows moves down by one: file bytes
    // 4 to 84 land at 3 to 83. The comparison stops there because the FourCC begins at restored
    // byte 84.
    EXPECT_TRUE(std::equal(c.file.begin() + 4, c.file.begin() + 85, restored.begin() + 3));
  }
}

// The lengths sit on both sides of each limit: 21 and 22 bytes for a TGA (magic plus an 18-byte
// header), 128 and 129 for a DDS. An RS10 file under an .rns name is a TGA only if its header
// passes, otherwise it is restored as a DDS; under another name the same failing header still
// gives a TGA.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContainerForms,
    ::testing::Values(FormCase{"TooShortForAnyForm", Bytes(21, 1), false, 0, {}},
                      FormCase{"ShortestTga", Bytes(22, 1), false, 22 + 14, ContainerForm::Tga},
                      FormCase{"Rns128Fails", Bytes(128, 1), true, 0, {}},
                      FormCase{"Rns129IsDds", Bytes(129, 1), true, 128, ContainerForm::Dds},
                      FormCase{"Rs10NamedRnsIsTga", Rs10(0, 2, 256, 256), true, 214, ContainerForm::Tga},
                      FormCase{"Rs10Width0ByName", Rs10(0, 2, 0, 256), true, 199, ContainerForm::Dds},
                      FormCase{"Rs10Width8193ByName", Rs10(0, 2, 8193, 256), true, 199, ContainerForm::Dds},
                      FormCase{"Rs10Height8192Passes", Rs10(1, 10, 1, 8192), true, 214, ContainerForm::Tga},
                      FormCase{"Rs10ColourMap2ByName", Rs10(2, 2, 16, 16), true, 199, ContainerForm::Dds},
                      FormCase{"Rs10ImageType4ByName", Rs10(0, 4, 16, 16), true, 199, ContainerForm::Dds},
                      FormCase{"Rs10RefusedOtherName", Rs10(0, 4, 16, 16), false, 214, ContainerForm::Tga}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ContainerForms, FourCcByteChoosesDxt1OrDxt3) {
  // The stored '1' gives DXT3, not DXT1; '2' is the byte that stands for DXT1.
  for (const auto& [stored, fourCc] : {std::pair{'2', "DXT1"}, std::pair{'X', "DXT3"}, std::pair{'1', "DXT3"}}) {
    Bytes file(129, 0);
    // File byte 85 is restored byte 84, where a DDS header keeps its FourCC.
    file[85] = static_cast<uint8_t>(stored);
    const Bytes restored = RestoreContainer(file, true);
    ASSERT_EQ(restored.size(), 128u);
    EXPECT_EQ(std::string(restored.begin() + 84, restored.begin() + 88), fourCc) << stored;
  }
}

TEST(ContainerForms, RnsNameIsCaseSensitiveAndEndsWithin255Characters) {
  EXPECT_TRUE(IsRnsName("UI\\a.rns"));
  EXPECT_TRUE(IsRnsName(".rns"));
  EXPECT_FALSE(IsRnsName("UI\\a.RNS"));
  EXPECT_FALSE(IsRnsName("UI\\a.rns.rnt"));
  EXPECT_FALSE(IsRnsName("rns"));
  // The dot has to lie within the first 255 characters, but the letters after it may run past
  // them: with 254 characters before it the dot is the 255th and the name passes, with 255 it is
  // the 256th and the name fails.
  EXPECT_TRUE(IsRnsName((std::string(254, 'a') + ".rns").c_str()));
  EXPECT_FALSE(IsRnsName((std::string(255, 'a') + ".rns").c_str()));
}

TEST(ContainerForms, WritersRoundTripThroughTheRestore) {
  std::string error;
  const Bytes tga = texturefiles::WriteTga(2, 2, {0xFF000000, 0xFFFFFFFF, 0x80FF0000, 0x00000000});
  EXPECT_EQ(RestoreContainer(texturefiles::WriteRnt(tga, error), false), tga);
  // Passing true takes the path where the RS10 header is checked first, so this also shows that
  // the writer's header passes.
  EXPECT_EQ(RestoreContainer(texturefiles::WriteRs10(tga, error), true), tga);
  const Bytes dds = texturefiles::WriteDxtDds(4, 4, std::vector<uint32_t>(16, 0xFF00FF00), true);
  EXPECT_EQ(RestoreContainer(texturefiles::WriteRns(dds, error), true), dds);
  // A TGA without the 2.0 footer gets an empty one.
  const Bytes plain(tga.begin(), tga.end() - 26);
  // The 26-byte footer is rebuilt by hand: eight zero bytes for its two offsets, then the 18-byte
  // signature taken from the complete file.
  Bytes completed = plain;
  completed.insert(completed.end(), 8, 0);
  completed.insert(completed.end(), tga.end() - 18, tga.end());
  EXPECT_EQ(RestoreContainer(texturefiles::WriteRnt(plain, error), false), completed);
  // Refusals name the problem.
  EXPECT_TRUE(texturefiles::WriteRns(tga, error).empty());
  EXPECT_EQ(error, "not a DDS file");
  Bytes dxt5 = dds;
  // Only the FourCC changes, so the refusal can come from nothing else in the header.
  std::memcpy(dxt5.data() + 84, "DXT5", 4);
  EXPECT_TRUE(texturefiles::WriteRns(dxt5, error).empty());
  EXPECT_EQ(error, "the DDS file is neither DXT1 nor DXT3");
  // One byte short of a TGA header.
  EXPECT_TRUE(texturefiles::WriteRnt(Bytes(17, 0), error).empty());
}

// The run-length writer decodes to the pixels it was given: runs longer than one packet,
// single pixels between runs, and rows that never share a packet.
TEST(ContainerForms, RunLengthTgaDecodesToItsPixels) {
  // 300 pixels exceed the 128 that one TGA packet can hold, so a row of one colour needs several
  // packets.
  constexpr uint32_t kWidth = 300, kHeight = 3;
  std::vector<uint32_t> pixels(kWidth * kHeight, 0xFF204060);
  for (uint32_t x = 0; x < kWidth; x += 7) pixels[x] = 0x80FF0000 + x;  // row 0: short runs
  for (uint32_t x = 130; x < 140; ++x) pixels[kWidth + x] = 0x00000000u + x;  // row 1: raw pixels
  pixels[2 * kWidth] = 0xFF204061;  // row 2 starts unlike the end of row 1
  const Bytes file = texturefiles::WriteTgaRle(kWidth, kHeight, pixels);
  // The plain picture is 300 * 3 * 4 = 3600 bytes, so the file must stay under 1800.
  EXPECT_LT(file.size(), pixels.size() * 4 / 2) << "smaller than the plain picture";
  const d3dx::ImageResult decoded = d3dx::DecodeImage(file);
  ASSERT_TRUE(decoded.image) << decoded.error;
  ASSERT_EQ(decoded.image->format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(d3dx::ToArgb(decoded.image->format, decoded.image->levels[0]), pixels);
}

// The fields from list to detail are the inputs; format, mipLevels and colorKey are the expected
// choice.
struct ChoiceCase {
  const char* name;
  TextureList list;
  int index;
  char flag;
  ContainerForm form;
  uint32_t bits;
  bool dxt;  // the device supports DXT and the option is on
  int detail;
  D3DFORMAT format;
  // As in D3DX, 0 asks for the full mip chain and 1 for the top level alone.
  uint32_t mipLevels;
  D3DCOLOR colorKey;
};

class LoadChoices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LoadChoices, FormatMipsAndColourKey) {
  const ChoiceCase& c = GetParam();
  TextureDeviceTraits device;
  device.bitsPerPixel = c.bits;
  device.adapterFormat = c.bits == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
  device.dxtSupported = c.dxt;
  // The option stays on for every row, so the dxt field alone decides whether compressed textures
  // can be used.
  device.useDxt = true;
  const TextureLoadChoice choice = ChooseTextureLoad(c.list, c.index, c.flag, c.form, device, c.detail);
  EXPECT_EQ(choice.format, c.format);
  EXPECT_EQ(choice.mipLevels, c.mipLevels);
  // The filter has no field of its own because it follows from the mip count: a chain is built
  // with a box filter, a single level needs none.
  EXPECT_EQ(choice.filter, c.mipLevels == 0 ? D3DX_FILTER_BOX : D3DX_FILTER_NONE);
  EXPECT_EQ(choice.colorKey, c.colorKey);
}

constexpr auto Tga = ContainerForm::Tga;
constexpr auto Dds = ContainerForm::Dds;
// Opaque black. D3DX compares alpha too, and a key of 0 turns colour keying off, which is what the
// DDS rows expect.
constexpr D3DCOLOR kKey = 0xFF000000;

// D3DFMT_UNKNOWN leaves the file's own format in place. The last rows test both sides of the
// detail limits: 10 for effects, 20 for the environment, and for models 30 with indices 12 to 399,
// 40 with index 400 and 50 with the lowest indices.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadChoices,
    ::testing::Values(
        ChoiceCase{"TgaA16", TextureList::UI, 0, 'A', Tga, 16, false, 0, D3DFMT_A4R4G4B4, 1, kKey},
        ChoiceCase{"TgaA32KeepsFile", TextureList::UI, 0, 'A', Tga, 32, false, 0, D3DFMT_UNKNOWN, 1, kKey},
        ChoiceCase{"TgaLowerA16", TextureList::Effect, 0, 'a', Tga, 16, false, 0, D3DFMT_A1R5G5B5, 1, kKey},
        ChoiceCase{"TgaOtherIsAdapter", TextureList::Env, 0, 'N', Tga, 16, false, 0, D3DFMT_R5G6B5, 1, kKey},
        ChoiceCase{"DdsKeptCompressed", TextureList::Effect, 0, 'A', Dds, 16, true, 0, D3DFMT_UNKNOWN, 1, 0},
        ChoiceCase{"DdsEffectLowerA16", TextureList::Effect, 0, 'a', Dds, 16, false, 0, D3DFMT_A1R5G5B5, 1, 0},
        ChoiceCase{"DdsUILowerA16", TextureList::UI, 0, 'a', Dds, 16, false, 0, D3DFMT_A4R4G4B4, 1, 0},
        ChoiceCase{"DdsLowerA32", TextureList::Model, 0, 'a', Dds, 32, false, 0, D3DFMT_A8R8G8B8, 1, 0},
        ChoiceCase{"DdsC16", TextureList::Model, 0, 'C', Dds, 16, false, 0, D3DFMT_A4R4G4B4, 1, 0},
        ChoiceCase{"DdsN16", TextureList::UI, 0, 'N', Dds, 16, false, 0, D3DFMT_X1R5G5B5, 1, 0},
        ChoiceCase{"DdsN32", TextureList::UI, 0, 'N', Dds, 32, false, 0, D3DFMT_X8R8G8B8, 1, 0},
        ChoiceCase{"DdsOther", TextureList::UI, 0, 'z', Dds, 32, false, 0, D3DFMT_X8R8G8B8, 1, 0},
        ChoiceCase{"UINeverMips", TextureList::UI, 100, 'N', Tga, 32, false, 100, D3DFMT_X8R8G8B8, 1, kKey},
        ChoiceCase{"Effect9", TextureList::Effect, 0, 'N', Tga, 32, false, 9, D3DFMT_X8R8G8B8, 1, kKey},
        ChoiceCase{"Effect10", TextureList::Effect, 0, 'N', Tga, 32, false, 10, D3DFMT_X8R8G8B8, 0, kKey},
        ChoiceCase{"Env19", TextureList::Env, 0, 'N', Tga, 32, false, 19, D3DFMT_X8R8G8B8, 1, kKey},
        ChoiceCase{"Env20", TextureList::Env, 0, 'N', Tga, 32, false, 20, D3DFMT_X8R8G8B8, 0, kKey},
        ChoiceCase{"Model30Index11", TextureList::Model, 11, 'N', Tga, 32, false, 30, D3DFMT_X8R8G8B8, 1, kKey},
        ChoiceCase{"Model30Index12", TextureList::Model, 12, 'N', Tga, 32, false, 30, D3DFMT_X8R8G8B8, 0, kKey},
        ChoiceCase{"Model30Index399", TextureList::Model, 399, 'N', Tga, 32, false, 39, D3DFMT_X8R8G8B8, 0, kKey},
        ChoiceCase{"Model30Index400", TextureList::Model, 400, 'N', Tga, 32, false, 30, D3DFMT_X8R8G8B8, 1, kKey},
        ChoiceCase{"Model40Index400", TextureList::Model, 400, 'N', Tga, 32, false, 40, D3DFMT_X8R8G8B8, 0, kKey},
        ChoiceCase{"Model49Index11", TextureList::Model, 11, 'N', Tga, 32, false, 49, D3DFMT_X8R8G8B8, 1, kKey},
        ChoiceCase{"Model50Index0", TextureList::Model, 0, 'N', Tga, 32, false, 50, D3DFMT_X8R8G8B8, 0, kKey},
        ChoiceCase{"Model29", TextureList::Model, 100, 'N', Tga, 32, false, 29, D3DFMT_X8R8G8B8, 1, kKey}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
