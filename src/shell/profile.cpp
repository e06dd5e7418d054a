// The settings record in memory.
#include "shell/profile.h"

namespace kv {

ProfileEnvRecord ProfileEnv;

}  // namespace kv
