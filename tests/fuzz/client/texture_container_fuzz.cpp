// The texture containers: byte 0 says whether the file is named like an rns file (odd) or
// not (even); the rest is the file. The restored image goes through the image decoder as
// the texture loader hands it over, and a decoded image is read back to pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/render/texture/TextureFile.h"
#include "platform/d3dx/ImageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool rnsName = (data[0] & 1) != 0;
  const std::span<const uint8_t> file(data + 1, size - 1);
  ContainerForm form = ContainerForm::Tga;
  const std::vector<uint8_t> image = RestoreContainer(file, rnsName, &form);
  if (image.empty()) return 0;
  if (form == ContainerForm::Tga && image.size() != file.size() + 14) std::abort();
  if (form == ContainerForm::Dds && image.size() != file.size() - 1) std::abort();
  const auto decoded = d3dx::DecodeImage(image, {1024, 1024});
  if (!decoded.image) return 0;
  for (const auto& level : decoded.image->levels) d3dx::ToArgb(decoded.image->format, level);
  return 0;
}
