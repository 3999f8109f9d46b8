// The services' Platform lives here alone: TestApp.h includes the core's Application.h, whose
// platform enum has the same name.
#include "engine/services/Platform.h"

namespace testapp {

void openUrl(const char* url) {
    engine::Platform::getInstance().openURL(url);
}

} // namespace testapp
