#pragma once
// The engine's two runs, called by the launcher's update worker.
#include "patchcore/update/context.h"

namespace patchcore::update {

// Brings the game folder to the latest published release (by the patch chain or the full
// plan) and returns the release it is at.
Result<Version> run_update(const UpdateContext& ctx);

// Checks every file of the latest manifest, rewrites the wrong or missing ones and brings
// version.ini to the latest release.
Result<VerifyReport> verify_and_repair(const UpdateContext& ctx);

}  // namespace patchcore::update
