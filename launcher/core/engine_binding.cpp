// The update driver's binding to the patch engine, apart so that tests of the driver can
// run it over an engine of their own.
#include "patchcore/update/update.h"
#include "updater.h"

namespace launcher::update {

Engine patchcore_engine() {
  return {patchcore::update::run_update, patchcore::update::verify_and_repair};
}

}  // namespace launcher::update
