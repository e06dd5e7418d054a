// The settings record in memory.
#include "base/profile.h"

namespace kv {

ProfileEnvRecord ProfileEnv;

}  // namespace kv
