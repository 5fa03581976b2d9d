#pragma once

#include "shell/app_context.h"
#include "shell/result.h"

namespace tolvane {

/// Opens the configured windows with their web views on the application origin and runs
/// the event loop until the last window closes. Fails when the display or the web engine
/// cannot start. UI thread only.
Status run_shell(const AppContext& context);

}  // namespace tolvane
