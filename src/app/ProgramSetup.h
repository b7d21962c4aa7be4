#pragma once

namespace orbel::app {

// Names the application and makes Qt's own dialogs (file dialogs, message
// box buttons) speak Russian. Call once the application object exists.
void SetUpProgram();

} // namespace orbel::app
