/*
 * Simulates the unit's side of the link for tests. Receive feeds incoming bytes to a frame
 * assembler and records each complete frame. It applies the per-frame faults (lost, end, slow),
 * answers through AnswerLocked and ApplySetter against an in-memory parameter image, preset slots,
 * unit information and lock, then reshapes the reply with Shape. The result is either returned as
 * writes or queued among the late answers. Every public method except the constructor takes lock_,
 * so a transport thread and a test thread can share one unit; AnswerLocked, ApplySetter, Shape,
 * LateMs and Schedule expect the caller to hold it already. Frames are laid out as 10 02 direction
 * address length code payload 10 03 checksum, where length counts the code plus the payload and
 * the checksum XORs every byte before it.
 */
#include "SimUnit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/Clock.h"

namespace {

// Code of the plain acknowledgement that ApplySetter sends back for every setter, known or not.
constexpr uint8_t kAck = 0x01;
// Bytes per block when a slot image is read (0x27, 0x28) or downloaded (0x25); block b covers
// bytes b*50 up to b*50+49.
constexpr size_t kBlockBytes = 50;
// Highest block index that carries data; 32 blocks of 50 give a reach of 1600 bytes into a slot
// image.
constexpr int kLastBlock = 31;

// Little-endian 16-bit value at p[at], p[at+1]; the caller checks that both bytes exist.
uint16_t Word(std::span<const uint8_t> p, size_t at) {
    return static_cast<uint16_t>(p[at] | (p[at + 1] << 8));
}

// Writes value as two little-endian bytes, the same order Word reads.
void PutWord(ParameterImageBytes& image, size_t at, uint16_t value) {
    image[at] = static_cast<uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Image offset of a band slot of a channel, or -1 for a slot the channel does not have.
int BandSlotOffset(const ParameterImageBytes& image, int ch, int band) {
    // Channels 0-2 are inputs, 3-6 outputs, 7 and 8 the two effect EQs; each band slot is 6 bytes
    // (gain word, frequency word, Q, type), so channel 1 band 2 lands at InputRecordOffset(1) +
    // 12.
    if (band < 0) return -1;
    if (ch >= 0 && ch <= 2) return band < kInputSlots ? InputRecordOffset(ch) + band * 6 : -1;
    if (ch >= 3 && ch <= 6) {
        if (band >= kOutputSlots) return -1;
        // Outputs keep separate records per scene mode; a mode word of exactly 1 selects the voice
        // records and any other value the dance records, so the same write lands in different
        // bytes after a 0x45.
        bool voice = (image[kWordHiMode] | (image[kWordHiMode + 1] << 8)) == 1;
        return (voice ? VoiceRecordOffset(ch) : DanceRecordOffset(ch)) + band * 6;
    }
    if (ch == 7 && band < kEffectSlots) return kOffEchoEq + band * 6;
    if (ch == 8 && band < kEffectSlots) return kOffReverbEq + band * 6;
    return -1;
}

// Bit of the mute mask for a mute id; -1 for ids without one.
int MuteBit(int id) {
    // Pairs of {mute id, mask bit}; e.g. id 13 sets bit 0 and id 10 sets bit 7. The lookup is
    // linear, and the first match wins.
    static const int kBits[][2] = {{13, 0}, {0, 1}, {2, 2},  {3, 3}, {4, 4},
                                   {5, 5},  {6, 6}, {10, 7}, {12, 8}};
    for (const auto& b : kBits) {
        if (b[0] == id) return b[1];
    }
    return -1;
}

// Reads two hex digits at a time; a trailing odd digit is dropped, so "0A1B2" gives 0x0A, 0x1B,
// and a pair that is not hex becomes 0.
std::vector<uint8_t> ParseHex(const std::string& text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 2 <= text.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::strtol(text.substr(i, 2).c_str(), nullptr, 16)));
    }
    return out;
}

// A list of codes as "0x10,0x13".
void InsertCodes(const std::string& text, std::set<uint8_t>& codes) {
    // Base 0 in strtol accepts "0x10", "16" or octal "020" alike, and the cast keeps the low 8
    // bits. An empty piece, as between ",,", inserts 0, and a trailing comma ends the loop without
    // an extra entry.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        codes.insert(
            static_cast<uint8_t>(std::strtol(text.substr(start, end - start).c_str(), nullptr, 0)));
        start = end + 1;
    }
}

}  // namespace

// The frame is payload size + 9 bytes long; e.g. code 0x14 with a 1-byte payload gives length byte
// 2 and 10 bytes in all. The payload must stay under 255 bytes for the length byte to hold it.
std::vector<uint8_t> SimReplyFrame(uint8_t code, std::span<const uint8_t> payload,
                                   uint8_t direction) {
    std::vector<uint8_t> f;
    f.reserve(payload.size() + 9);
    for (uint8_t b : {uint8_t{0x10}, uint8_t{0x02}, direction, uint8_t{0x01},
                      static_cast<uint8_t>(payload.size() + 1), code}) {
        f.push_back(b);
    }
    for (uint8_t b : payload) f.push_back(b);
    f.push_back(0x10);
    f.push_back(0x03);
    uint8_t x = 0;
    // The checksum is the XOR of every byte already pushed, start marker included.
    for (uint8_t b : f) x ^= b;
    f.push_back(x);
    return f;
}

bool TSimFaults::Apply(const std::string& text) {
    // Without '=' the whole text is the key and the value is empty, so "twice" and "twice=" act
    // alike.
    auto eq = text.find('=');
    std::string key = text.substr(0, eq);
    std::string value = eq == std::string::npos ? "" : text.substr(eq + 1);
    if (key == "none") {
        *this = TSimFaults{};
    } else if (key == "silent") {
        InsertCodes(value, SilentCodes);
    } else if (key == "delay") {
        // atoi stops at the colon, so "delay=200:0x40,0x41" gives 200 ms for those two codes only;
        // a delay without codes clears the list and so applies to every reply.
        DelayMs = std::atoi(value.c_str());
        DelayCodes.clear();
        if (const size_t colon = value.find(':'); colon != std::string::npos)
            InsertCodes(value.substr(colon + 1), DelayCodes);
    } else if (key == "direction") {
        WrongDirection = true;
    } else if (key == "garbage") {
        Garbage = value.empty() ? std::vector<uint8_t>{0x55, 0xAA} : ParseHex(value);
    } else if (key == "split") {
        Split = true;
        if (!value.empty()) SplitGapMs = std::atoi(value.c_str());
    } else if (key == "join") {
        Join = true;
        if (!value.empty()) JoinHoldMs = std::atoi(value.c_str());
    } else if (key == "zero") {
        ZeroLength = true;
    } else if (key == "short") {
        ShortPayload = std::atoi(value.c_str());
    } else if (key == "lose") {
        LostAtFrame = std::atoi(value.c_str());
        LostCodes.clear();
        if (const size_t colon = value.find(':'); colon != std::string::npos)
            InsertCodes(value.substr(colon + 1), LostCodes);
    } else if (key == "twice") {
        Twice = true;
    } else if (key == "late" || key == "apart") {
        // MS or MIN-MAX, then the codes.
        LateParallel = key == "apart";
        LateMinMs = std::atoi(value.c_str());
        const size_t dash = value.find('-'), colon = value.find(':');
        // "late=100-300:0x28" gives 100..300. Without a colon, colon is npos and any dash still
        // counts, while "late=100:0x28" sets max to min. The fields are set before the range check
        // below, so a rejected text still leaves them changed.
        LateMaxMs = dash != std::string::npos && dash < colon ? std::atoi(value.c_str() + dash + 1)
                                                              : LateMinMs;
        LateCodes.clear();
        if (colon != std::string::npos) InsertCodes(value.substr(colon + 1), LateCodes);
        if (LateMinMs <= 0 || LateMaxMs < LateMinMs) return false;
    } else if (key == "slow") {
        const size_t colon = value.find(':');
        // A slow fault needs both a frame count and a time, as in "slow=3:500" or
        // "slow=3:500:0x25".
        if (colon == std::string::npos) return false;
        SlowAtFrame = std::atoi(value.c_str());
        SlowMs = std::atoi(value.c_str() + colon + 1);
        SlowCodes.clear();
        if (const size_t more = value.find(':', colon + 1); more != std::string::npos)
            InsertCodes(value.substr(more + 1), SlowCodes);
    } else if (key == "close" || key == "reset") {
        EndAtFrame = std::atoi(value.c_str());
        EndReset = key == "reset";
        EndCodes.clear();
        if (const size_t colon = value.find(':'); colon != std::string::npos)
            InsertCodes(value.substr(colon + 1), EndCodes);
    } else {
        return false;
    }
    return true;
}

// Both the live image and the factory copy start from the same default, so a recall of preset 0 or
// a factory default is a no-op until a test calls SetFactoryImage.
TSimUnit::TSimUnit() : image_(DefaultUnitImage), factory_(DefaultUnitImage) {
    for (int n = 1; n <= kSimSlots; ++n) {
        // Empty slots hold the factory settings behind a marker that says "nothing stored".
        auto& s = slots_[n - 1];
        // Byte 0 of a slot is its used marker: 0xFF means stored (see SlotUsed, 0x22, recall), and
        // 0x00 hides the copied settings from recall.
        s[0] = 0x00;
        std::copy(image_.begin() + 1, image_.begin() + 1 + kPresetImageSize, s.begin() + 1);
    }
    // The identity text fills the start of the information bytes without a terminator; the rest
    // stay zero.
    std::memcpy(unitInfo_.data(), kSimIdentity, std::strlen(kSimIdentity));
    // Every level 0.1 (-20 dB): float bits 0x3DCCCCCD travel as b0 = bits 23-16, b1 = bits
    // 31-24, b2 = bits 15-8.
    for (int k = 0; k < 10; ++k) {
        levels_[9 + 3 * k] = 0xCC;
        levels_[10 + 3 * k] = 0x3D;
        levels_[11 + 3 * k] = 0xCC;
    }
    levels_[40] = 0x06;
}

std::vector<TSimWrite> TSimUnit::Receive(std::span<const uint8_t> bytes) {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<TSimWrite> writes;
    bytesReceived_ += bytes.size();
    for (uint8_t b : bytes) {
        // Once an end is set, the remaining bytes of this call and of later calls are skipped
        // until TakeEnd clears it, although bytesReceived_ above still counts them.
        if (end_ != TSimEnd::None) break;  // gone: nothing after the frame it ended on is read
        if (!assembler_.Push(b)) continue;
        std::vector<uint8_t> frame = assembler_.Frame();
        // The counter advances only for frames whose code matches, thanks to the short-circuit;
        // e.g. LostAtFrame 2 with LostCodes {0x25} loses the second 0x25 frame, whatever came
        // between. Setting LostAtFrame to 0 spends the fault.
        lastLost_ = faults_.LostAtFrame > 0 &&
                    (faults_.LostCodes.empty() || faults_.LostCodes.count(frame[5])) &&
                    ++lostSeen_ == faults_.LostAtFrame;
        if (lastLost_) {
            faults_.LostAtFrame = 0;
            ++lost_;
            continue;
        }
        // Recording comes after the lost check and before the end check, so a lost frame never
        // appears in Frames() while the frame that ends the connection does.
        frames_.push_back(frame);
        if (faults_.EndAtFrame > 0 &&
            (faults_.EndCodes.empty() || faults_.EndCodes.count(frame[5])) &&
            ++endSeen_ == faults_.EndAtFrame) {
            end_ = faults_.EndReset ? TSimEnd::Reset : TSimEnd::Close;
            faults_.EndAtFrame = 0;
            continue;
        }
        const bool slow = faults_.SlowAtFrame > 0 &&
                          (faults_.SlowCodes.empty() || faults_.SlowCodes.count(frame[5])) &&
                          ++slowSeen_ == faults_.SlowAtFrame;
        if (slow) faults_.SlowAtFrame = 0;
        // The request is applied to the unit's state before the silent check, so a silenced setter
        // still changes the image; it only loses its reply.
        std::vector<uint8_t> reply = AnswerLocked(frame);
        if (reply.empty() || faults_.SilentCodes.count(frame[5])) continue;
        std::vector<TSimWrite> shaped = Shape(frame[5], reply);
        // A spent slow fault replaces any late draw for this one frame, even with SlowMs 0, in
        // which case the reply goes out at once.
        const int lateMs = slow ? faults_.SlowMs : LateMs(frame[5]);
        if (lateMs > 0) {
            Schedule(lateMs, std::move(shaped));
            continue;
        }
        for (auto& w : shaped) writes.push_back(std::move(w));
    }
    return writes;
}

int TSimUnit::LateMs(uint8_t request) {
    if (faults_.LateMaxMs <= 0) return 0;
    if (!faults_.LateCodes.empty() && !faults_.LateCodes.count(request)) return 0;
    // A small generator of its own: the same faults give the same times in every run.
    lateDraw_ = lateDraw_ * 1103515245u + 12345u;
    const int span = faults_.LateMaxMs - faults_.LateMinMs + 1;
    // span counts both ends; min 100, max 300 gives span 201 and a result from 100 to 300.
    return faults_.LateMinMs + static_cast<int>((lateDraw_ >> 8) % static_cast<uint32_t>(span));
}

void TSimUnit::Schedule(int lateMs, std::vector<TSimWrite> writes) {
    const int64_t now = Clock().NowMs();
    // One at a time, the unit takes the request once it has answered those before it.
    const int64_t taken = faults_.LateParallel ? now : std::max(now, lateFreeMs_);
    const int64_t due = taken + lateMs;
    if (!faults_.LateParallel) lateFreeMs_ = due;
    // upper_bound keeps late_ sorted by due time and puts a new entry after any with the same
    // DueMs, so equal times go out in arrival order.
    const auto at = std::upper_bound(late_.begin(), late_.end(), due,
                                     [](int64_t d, const TSimLate& l) { return d < l.DueMs; });
    late_.insert(at, TSimLate{due, std::move(writes)});
}

int64_t TSimUnit::NextLateMs() const {
    std::lock_guard<std::mutex> g(lock_);
    return late_.empty() ? -1 : late_.front().DueMs;
}

std::vector<TSimWrite> TSimUnit::TakeDueLate() {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<TSimWrite> out;
    const int64_t now = Clock().NowMs();
    // Drains every entry already due in one call; each entry's writes keep their own DelayMs for
    // the transport to honour.
    while (!late_.empty() && late_.front().DueMs <= now) {
        for (auto& w : late_.front().Writes) out.push_back(std::move(w));
        late_.erase(late_.begin());
    }
    return out;
}

void TSimUnit::ForgetLate() {
    std::lock_guard<std::mutex> g(lock_);
    late_.clear();
    lateFreeMs_ = 0;
}

std::vector<TSimWrite> TSimUnit::Shape(uint8_t request, const std::vector<uint8_t>& reply) {
    // An empty DelayCodes means every request is delayed; otherwise only the listed ones are.
    const int delayMs =
        faults_.DelayCodes.empty() || faults_.DelayCodes.count(request) ? faults_.DelayMs : 0;
    std::vector<uint8_t> r = reply;
    // Short comes before the wrong direction, so both faults can shape one reply. The frame is
    // rebuilt so its length and checksum stay consistent with the cut payload; e.g. ShortPayload 0
    // on a 0x14 reply drops the preset byte.
    if (faults_.ShortPayload >= 0 && r.size() - 9 > static_cast<size_t>(faults_.ShortPayload)) {
        std::vector<uint8_t> payload(r.begin() + 6, r.begin() + 6 + faults_.ShortPayload);
        r = SimReplyFrame(r[5], payload);
    }
    if (faults_.WrongDirection) {
        r = SimReplyFrame(r[5], std::span<const uint8_t>(r).subspan(6, r.size() - 9), 0x00);
    }
    // The output is built as garbage, then the zero-length frame, then the reply, each fault
    // adding its bytes in that order.
    std::vector<uint8_t> bytes = faults_.Garbage;
    if (faults_.ZeroLength) {
        // Starts from a 9-byte empty frame; the length is zeroed and the code byte removed, so the
        // checksum has to be recomputed over the 7 bytes that remain.
        auto zero = SimReplyFrame(r[5], {});
        zero[4] = 0;
        zero.erase(zero.begin() + 5);  // 8 bytes: 10 02 01 01 00 10 03 chk
        uint8_t x = 0;
        for (size_t i = 0; i + 1 < zero.size(); ++i) x ^= zero[i];
        zero.back() = x;
        bytes.insert(bytes.end(), zero.begin(), zero.end());
    }
    bytes.insert(bytes.end(), r.begin(), r.end());
    // Doubling covers garbage and the zero-length frame too, not just the reply.
    if (faults_.Twice) bytes.insert(bytes.end(), bytes.begin(), bytes.end());
    if (faults_.Join) {
        // The first reply is parked and nothing is written; the next reply leaves together with
        // it, and a lone parked reply leaves only through FlushHeld.
        if (!hasHeld_) {
            held_ = std::move(bytes);
            hasHeld_ = true;
            return {};
        }
        held_.insert(held_.end(), bytes.begin(), bytes.end());
        bytes = std::move(held_);
        held_.clear();
        hasHeld_ = false;
    }
    // The cut falls at half the size rounded down, so a 9-byte reply goes out as 4 bytes after
    // delayMs and then 5 bytes after SplitGapMs.
    if (faults_.Split && bytes.size() > 1) {
        size_t half = bytes.size() / 2;
        return {{delayMs, std::vector<uint8_t>(bytes.begin(), bytes.begin() + half)},
                {faults_.SplitGapMs, std::vector<uint8_t>(bytes.begin() + half, bytes.end())}};
    }
    return {{delayMs, std::move(bytes)}};
}

bool TSimUnit::HasHeld() const {
    std::lock_guard<std::mutex> g(lock_);
    return hasHeld_;
}

std::vector<TSimWrite> TSimUnit::FlushHeld() {
    std::lock_guard<std::mutex> g(lock_);
    // Held bytes go out with no delay of their own; the caller decides when the hold time is up.
    if (!hasHeld_) return {};
    hasHeld_ = false;
    std::vector<TSimWrite> w = {{0, std::move(held_)}};
    held_.clear();
    return w;
}

TSimEnd TSimUnit::TakeEnd() {
    std::lock_guard<std::mutex> g(lock_);
    const TSimEnd end = end_;
    if (end != TSimEnd::None) {
        // The next connection starts with frames of its own.
        end_ = TSimEnd::None;
        // A fresh assembler drops any partial frame of the old connection; the recorded frames and
        // fault counters stay.
        assembler_ = LFrameAssembler();
        held_.clear();
        hasHeld_ = false;
        late_.clear();
        lateFreeMs_ = 0;
    }
    return end;
}

std::vector<uint8_t> TSimUnit::Answer(std::span<const uint8_t> frame) {
    std::lock_guard<std::mutex> g(lock_);
    return AnswerLocked(frame);
}

std::array<uint8_t, kSlotImageSize> TSimUnit::CurrentSlotImage() const {
    std::array<uint8_t, kSlotImageSize> s{};
    // Builds a slot image of the live settings marked as used, with bytes after kPresetImageSize
    // left zero; store and the 0x27 read use it.
    s[0] = 0xFF;
    std::copy(image_.begin() + 1, image_.begin() + 1 + kPresetImageSize, s.begin() + 1);
    return s;
}

std::vector<uint8_t> TSimUnit::AnswerLocked(std::span<const uint8_t> frame) {
    // Rejects anything shorter than an empty-payload frame or whose length byte disagrees with the
    // size: length + 8 must equal the frame size, e.g. length 3 for an 11-byte frame.
    if (frame.size() < 9 || frame[4] + 8u != frame.size()) return {};
    const uint8_t code = frame[5];
    const std::span<const uint8_t> p = frame.subspan(6, frame[4] - 1);
    auto reply = [&](uint8_t c, std::span<const uint8_t> payload) {
        return SimReplyFrame(c, payload);
    };
    // Block b starts at b*50, clamped to the image end; beyond block 31 the reply carries only the
    // index byte, and near the end it carries what is left.
    auto block = [&](uint8_t replyCode, const std::array<uint8_t, kSlotImageSize>& s) {
        const int b = p.empty() ? 0 : p[0];
        size_t start = std::min<size_t>(b * kBlockBytes, s.size());
        size_t n = b <= kLastBlock ? std::min(kBlockBytes, s.size() - start) : 0;
        std::vector<uint8_t> out(1 + n);
        out[0] = static_cast<uint8_t>(b);
        std::copy(s.begin() + start, s.begin() + start + n, out.begin() + 1);
        return reply(replyCode, out);
    };
    switch (code) {
        case 0x0F:  // poll, keep-alive and log-out answer with their own code
        case 0x11:
        case 0x12:
        case 0x10:  // address scan
            return reply(code, {});
        case 0x13:
            return reply(code, std::span(reinterpret_cast<const uint8_t*>(identity_.data()),
                                         identity_.size()));
        case 0x14: {
            uint8_t n = static_cast<uint8_t>(currentPreset_);
            return reply(code, std::span(&n, 1));
        }
        case 0x2C: {
            uint8_t status[6] = {0, 0, 0, 0, 0, static_cast<uint8_t>(locked_ ? 1 : 0)};
            return reply(code, status);
        }
        case 0x22: {
            uint8_t status[16];
            // Reports only the first 16 slots, one byte each, 0xFF for a used slot and 0x00 for an
            // empty one.
            for (int k = 0; k < 16; ++k) status[k] = slots_[k][0] == 0xFF ? 0xFF : 0x00;
            return reply(code, status);
        }
        case 0x29: {
            int n = p.empty() ? 0 : p[0];
            std::vector<uint8_t> out(8, 0);
            out[0] = static_cast<uint8_t>(n);
            // Returns the 7 bytes that follow the used marker; an index of kSimSlots or above
            // leaves them zero but still echoes the index.
            if (n < kSimSlots)
                std::copy(slots_[n].begin() + 1, slots_[n].begin() + 8, out.begin() + 1);
            return reply(code, out);
        }
        case 0x27:
            // A read of the current settings is answered under code 0x24, not under the request's
            // own code.
            return block(0x24, CurrentSlotImage());
        case 0x28:
            // Reads whichever slot 0x24 selected last, slot 1 by default.
            return block(0x28, slots_[selectedSlot_ - 1]);
        case 0x19: {  // read the information bytes
            size_t addr = p.size() >= 2 ? Word(p, 0) : 0;
            // At most 50 bytes per read; addresses past the end of the information bytes read back
            // as zero.
            size_t count = p.size() >= 3 ? std::min<size_t>(p[2], kBlockBytes) : 0;
            std::vector<uint8_t> out(count, 0);
            for (size_t i = 0; i < count && addr + i < unitInfo_.size(); ++i) {
                out[i] = unitInfo_[addr + i];
            }
            return reply(code, out);
        }
        case 0x25: {  // download packet: packet index, preset index, data
            // Packet 3 for slot 0 writes data from byte 150 of slots_[0]. Packet 0 starts at byte
            // 0, so it also sets the used marker. Here the preset index is 0-based, unlike recall
            // and store.
            if (p.size() >= 2 && p[0] <= kLastBlock && p[1] < kSimSlots) {
                auto& s = slots_[p[1]];
                size_t start = p[0] * kBlockBytes;
                for (size_t i = 2; i < p.size() && start + i - 2 < s.size(); ++i) {
                    s[start + i - 2] = p[i];
                }
            }
            uint8_t packet = p.empty() ? 0 : p[0];
            return reply(code, std::span(&packet, 1));
        }
        case 0x2D: {  // password submit: kind, four characters
            uint8_t kind = p.empty() ? 0 : p[0];
            bool ok = p.size() >= 5 &&
                      std::equal(p.begin() + 1, p.begin() + 5, password_.begin(), password_.end());
            // Any kind reports whether the password matched, but only kind 0 lifts the lock.
            if (ok && kind == 0) locked_ = false;
            uint8_t verdict[2] = {kind, static_cast<uint8_t>(ok ? 1 : 0)};
            return reply(code, verdict);
        }
        case 0x40:
            return reply(code, levels_);
        default:
            return ApplySetter(code, p);
    }
}

// Everything else is acknowledged; the commands a test reads back change the image.
std::vector<uint8_t> TSimUnit::ApplySetter(uint8_t code, std::span<const uint8_t> p) {
    switch (code) {
        case 0x04:
            ++resetCount_;
            break;
        case 0x20:  // recall
            if (!p.empty()) {
                int n = p[0];
                if (n == 0) {
                    image_ = factory_;
                } else if (n <= kSimSlots && slots_[n - 1][0] == 0xFF) {
                    std::copy(slots_[n - 1].begin() + 1, slots_[n - 1].end(), image_.begin() + 1);
                }
                currentPreset_ = n;
            }
            break;
        case 0x21:  // store
            if (!p.empty() && p[0] >= 1 && p[0] <= kSimSlots) {
                slots_[p[0] - 1] = CurrentSlotImage();
                currentPreset_ = p[0];
            }
            break;
        case 0x23:  // factory default
            image_ = factory_;
            currentPreset_ = 0;
            break;
        case 0x24:  // select a stored preset for reading
            if (!p.empty() && p[0] >= 1 && p[0] <= kSimSlots) selectedSlot_ = p[0];
            break;
        case 0x26:  // preset name and the bytes after it
            // Writes at most 14 bytes, starting at image byte 1, which is also where slot copies
            // begin.
            for (size_t i = 0; i < p.size() && i < 14; ++i) image_[1 + i] = p[i];
            break;
        case 0x1A:  // write the information bytes: address, count, data
            if (p.size() >= 3) {
                size_t addr = Word(p, 0);
                // p[2] caps how many data bytes are taken; bytes past the end of the information
                // area are dropped without error.
                for (size_t i = 3; i < p.size() && i - 3 < p[2]; ++i) {
                    if (addr + i - 3 < unitInfo_.size()) unitInfo_[addr + i - 3] = p[i];
                }
            }
            break;
        case 0x2F:  // set the operation lock
            if (p.size() >= 4) {
                // The new password is the first four payload bytes, and setting it engages the
                // lock at once.
                password_.assign(p.begin(), p.begin() + 4);
                locked_ = true;
            }
            break;
        case 0x33:  // PEQ: channel, band, gain word, frequency word, Q, type
            if (p.size() >= 8) {
                int at = BandSlotOffset(image_, p[0], p[1]);
                if (at >= 0) std::copy(p.begin() + 2, p.begin() + 8, image_.begin() + at);
            }
            break;
        case 0x34:  // gain: channel, word
            if (p.size() >= 3 && p[0] <= 2)
                PutWord(image_, InputRecordOffset(p[0]) + kInGain, Word(p, 1));
            break;
        case 0x37:  // limiter: channel, value; kept where the editor's model keeps it
            if (p.size() >= 2) {
                // The limiter value is one byte stored as a word. Channel 0 goes to the microphone
                // word, 1 and 2 to their input records, and any higher channel to the effect word.
                if (p[0] == 0)
                    PutWord(image_, kWordMicLimit, p[1]);
                else if (p[0] <= 2)
                    PutWord(image_, InputRecordOffset(p[0]) + kInLimit, p[1]);
                else
                    PutWord(image_, kWordEffectLimit, p[1]);
            }
            break;
        case 0x62:  // total volume: 0 the microphones, any other the effect; percent
            if (p.size() >= 2)
                PutWord(image_, p[0] == 0 ? kWordMicVolPercent : kWordEffectVolPercent, p[1]);
            break;
        case 0x35:  // mute: id, on
            if (p.size() >= 2) {
                int bit = MuteBit(p[0]);
                if (bit >= 0) {
                    uint16_t mask = image_[kWordMuteMask] | (image_[kWordMuteMask + 1] << 8);
                    // A non-zero second byte sets the bit and zero clears it; other bits of the
                    // mask are kept.
                    mask = p[1] ? (mask | (1u << bit)) : (mask & ~(1u << bit));
                    PutWord(image_, kWordMuteMask, mask);
                }
            }
            break;
        case 0x3E:  // music key shift
            if (!p.empty()) PutWord(image_, kWordKeyShift, p[0]);
            break;
        case 0x45:  // output scene mode
            if (!p.empty()) PutWord(image_, kWordHiMode, p[0]);
            break;
        case 0x47:  // mic link
            if (!p.empty()) PutWord(image_, kWordMicLink, p[0]);
            break;
        default:
            break;
    }
    return SimReplyFrame(kAck, {});
}

void TSimUnit::SetFaults(const TSimFaults& faults) {
    std::lock_guard<std::mutex> g(lock_);
    faults_ = faults;
    // Frame counts start again from zero, so EndAtFrame, LostAtFrame and SlowAtFrame count from
    // this call.
    endSeen_ = 0;
    lostSeen_ = 0;
    slowSeen_ = 0;
}

int TSimUnit::Lost() const {
    std::lock_guard<std::mutex> g(lock_);
    return lost_;
}

bool TSimUnit::LastFrameLost() const {
    std::lock_guard<std::mutex> g(lock_);
    return lastLost_;
}

TSimFaults TSimUnit::Faults() const {
    std::lock_guard<std::mutex> g(lock_);
    return faults_;
}

std::vector<std::vector<uint8_t>> TSimUnit::Frames() const {
    std::lock_guard<std::mutex> g(lock_);
    return frames_;
}

std::vector<std::vector<uint8_t>> TSimUnit::FramesWithCode(uint8_t code) const {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<std::vector<uint8_t>> out;
    for (const auto& f : frames_) {
        if (f[5] == code) out.push_back(f);
    }
    return out;
}

size_t TSimUnit::FrameCount() const {
    std::lock_guard<std::mutex> g(lock_);
    return frames_.size();
}

size_t TSimUnit::BytesReceived() const {
    std::lock_guard<std::mutex> g(lock_);
    return bytesReceived_;
}

void TSimUnit::ClearFrames() {
    std::lock_guard<std::mutex> g(lock_);
    frames_.clear();
}

ParameterImageBytes TSimUnit::Image() const {
    std::lock_guard<std::mutex> g(lock_);
    return image_;
}

void TSimUnit::SetImage(const ParameterImageBytes& image) {
    std::lock_guard<std::mutex> g(lock_);
    image_ = image;
}

void TSimUnit::SetFactoryImage(const ParameterImageBytes& image) {
    std::lock_guard<std::mutex> g(lock_);
    factory_ = image;
}

void TSimUnit::SetLevels(const std::array<uint8_t, kSimLevelBytes>& levels) {
    std::lock_guard<std::mutex> g(lock_);
    levels_ = levels;
}

void TSimUnit::SetLock(bool engaged, const std::string& password) {
    std::lock_guard<std::mutex> g(lock_);
    locked_ = engaged;
    password_ = password;
    // The password is always kept at 4 bytes, padded with zeros or cut, to match what 0x2D
    // compares.
    password_.resize(4, '\0');
}

bool TSimUnit::Locked() const {
    std::lock_guard<std::mutex> g(lock_);
    return locked_;
}

std::array<uint8_t, kUnitInfoSize> TSimUnit::UnitInfo() const {
    std::lock_guard<std::mutex> g(lock_);
    return unitInfo_;
}

bool TSimUnit::SlotUsed(int n) const {
    std::lock_guard<std::mutex> g(lock_);
    return n >= 1 && n <= kSimSlots && slots_[n - 1][0] == 0xFF;
}

std::array<uint8_t, kSlotImageSize> TSimUnit::Slot(int n) const {
    std::lock_guard<std::mutex> g(lock_);
    // An index outside 1..17 gives an all-zero image, which reads as an unused slot.
    if (n < 1 || n > kSimSlots) return {};
    return slots_[n - 1];
}

void TSimUnit::StoreSlot(int n, const ParameterImageBytes& image) {
    std::lock_guard<std::mutex> g(lock_);
    if (n < 1 || n > kSimSlots) return;
    // Marks the slot used and copies the preset part of the image, leaving the slot's bytes after
    // kPresetImageSize untouched.
    slots_[n - 1][0] = 0xFF;
    std::copy(image.begin() + 1, image.begin() + 1 + kPresetImageSize, slots_[n - 1].begin() + 1);
}

int TSimUnit::CurrentPreset() const {
    std::lock_guard<std::mutex> g(lock_);
    return currentPreset_;
}

int TSimUnit::ResetCount() const {
    std::lock_guard<std::mutex> g(lock_);
    return resetCount_;
}

void TSimUnit::SetIdentity(const std::string& identity) {
    std::lock_guard<std::mutex> g(lock_);
    identity_ = identity;
}
