#include "link/Llink.h"

void LLink::OnEvent(int code, uint32_t param) {
    if (owner_) owner_->Post(WM_LINK_EVENT, static_cast<WPARAM>(code), static_cast<LPARAM>(param));
}

void LLink::Enqueue(std::vector<uint8_t> frame, bool force) {
    (void)force;
    SendVector(frame);
}
