#include "link/Llink.h"

#include <algorithm>

void LLink::OnEvent(int code, uint32_t param) {
    if (owner_) owner_->Post(WM_LINK_EVENT, static_cast<WPARAM>(code), static_cast<LPARAM>(param));
}

void LLink::Enqueue(std::vector<uint8_t> frame, bool force) {
    (void)force;
    SendVector(frame);
}

std::vector<uint8_t> BuildHidOutputReport(std::span<const uint8_t> frame, size_t reportLength) {
    if (reportLength < frame.size() + 1) return {};
    std::vector<uint8_t> report(reportLength, 0);
    std::copy(frame.begin(), frame.end(), report.begin() + 1);
    return report;
}
