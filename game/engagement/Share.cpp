#include "game/engagement/Share.h"

#include "engine/core/Engine.h"
#include "game/engagement/DeveloperPage.h"
#include "platform/share/ShareSheet.h"

namespace pellmoor {

std::string Share::ShareText() {
    // One blank first, exactly as the shared text has always read; nothing after the address.
    std::string text = " Pellmoor - ";
    text += DeveloperPageURL();
    return text;
}

void Share::sharelink() {
    ShareSheet* sheet = GetEngine().Service<ShareSheet>();
    if (sheet == nullptr) {
        GetLog().Warning("No share sheet on this platform; nothing was shared");
        return;
    }
    ShareRequest request = sheet->CreateRequest();
    request.SetTitle(kShareTitle);
    request.SetText(ShareText());
    request.Share();
}

} // namespace pellmoor
