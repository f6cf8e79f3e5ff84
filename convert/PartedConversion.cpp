#include "PartedConversion.h"

#include <system_error>
#include <utility>

#include "StopRequest.h"

namespace kestrane {
namespace {

// A part is full at this many bytes or units, whichever comes first: small
// enough that the parts in flight stay in the processors' caches, large
// enough that handing one between threads costs little next to converting
// it. The unit count bounds a part of empty lines.
constexpr std::size_t kPartBytes = 64 * 1024;
constexpr std::size_t kPartUnits = 4096;
// Room that a part's units and records get at once: a buffer that grew in
// steps would touch fresh memory at every step, and this machine's page
// faults cost more than the copies. Pages never written cost nothing.
constexpr std::size_t kUnitRoom = 2 * kPartBytes;
constexpr std::size_t kRecordRoom = 8 * kPartBytes;

}  // namespace

PartedConversion::PartedConversion(RecordSink& sink, const SystemFile& source,
                                   const MakeUnitConverter& makeConverter)
    : sink_(sink), makeConverter_(makeConverter) {
    if (!sink.TwoThreads() || !source.IsRegularFile()) direct_ = makeConverter_();
}

PartedConversion::~PartedConversion() {
    if (helper_.joinable()) {
        helper_.request_stop();
        helper_.join();
    }
}

void PartedConversion::Run(const std::function<void()>& readUnits) {
    try {
        readUnits();
    } catch (...) {
        // An error of the source, not one of handing over, which ended it.
        if (!handOverFailed_) HandOverAll();
        throw;
    }
    HandOverAll();
}

void PartedConversion::Add(std::string_view unit, std::uint64_t extra) {
    if (direct_) {
        direct_->Convert(sink_, unit, extra);
        return;
    }
    Part& part = PartAt(filling_);
    if (part.units.Capacity() == 0) part.units.Reserve(kUnitRoom);
    part.units.Append(unit);
    part.unitEnds.push_back({part.units.Size(), extra});
    if (part.units.Size() >= kPartBytes || part.unitEnds.size() >= kPartUnits) {
        QueueFilledPart();
        // The source fills more than a part: a second thread pays for
        // itself from here on.
        if (filling_ == 1) StartHelper();
        FreeSlotFor(filling_);
    }
}

void PartedConversion::QueueFilledPart() {
    {
        const std::lock_guard lock(mutex_);
        PartAt(filling_).state = PartState::Queued;
        ++filling_;
    }
    changed_.notify_all();
}

void PartedConversion::FreeSlotFor(std::uint64_t sequence) {
    while (handedOver_ + kPartCount <= sequence) HandOverOldest();
    Part& part = PartAt(sequence);
    part.units.Truncate(0);
    part.unitEnds.clear();
    const std::lock_guard lock(mutex_);
    part.sequence = sequence;
    part.state = PartState::Filling;
}

void PartedConversion::HandOverAll() {
    if (direct_) return;
    if (!PartAt(filling_).unitEnds.empty()) QueueFilledPart();
    while (handedOver_ < filling_) HandOverOldest();
}

void PartedConversion::HandOverOldest() {
    Part& oldest = PartAt(handedOver_);
    std::unique_lock lock(mutex_);
    while (oldest.state != PartState::Converted) {
        // While the second thread converts the oldest part, this thread
        // converts the oldest that waits, rather than waiting itself.
        if (Part* waiting = OldestQueued()) {
            waiting->state = PartState::Converting;
            lock.unlock();
            ConvertPart(*waiting, LocalWorker());
            lock.lock();
            waiting->state = PartState::Converted;
        } else {
            changed_.wait(lock);
        }
    }
    lock.unlock();
    handOverFailed_ = true;  // until the part is handed over whole
    oldest.batch.HandTo(sink_.Target());
    if (oldest.failure) std::rethrow_exception(oldest.failure);
    handOverFailed_ = false;
    ++handedOver_;
}

PartedConversion::Part* PartedConversion::OldestQueued() {
    Part* oldest = nullptr;
    for (Part& part : parts_) {
        if (part.state == PartState::Queued && (!oldest || part.sequence < oldest->sequence)) oldest = &part;
    }
    return oldest;
}

void PartedConversion::ConvertPart(Part& part, Worker& worker) {
    part.batch.Clear(kRecordRoom);
    part.failure = nullptr;
    worker.sink.SetTarget(part.batch);
    std::size_t start = 0;
    try {
        for (const Unit& unit : part.unitEnds) {
            worker.converter->Convert(worker.sink, part.units.View().substr(start, unit.end - start), unit.extra);
            start = unit.end;
        }
    } catch (...) {
        part.failure = std::current_exception();
    }
}

PartedConversion::Worker& PartedConversion::LocalWorker() {
    if (!localWorker_) localWorker_ = std::make_unique<Worker>(sink_, makeConverter_());
    return *localWorker_;
}

void PartedConversion::StartHelper() {
    auto worker = std::make_unique<Worker>(sink_, makeConverter_());
    // The stop signals are held back in the second thread for good, so
    // that they always reach this one, which may wait on a pipe for them.
    const StopSignalsHeld held;
    try {
        helper_ = std::jthread(
            [this](const std::stop_token& stop, const std::unique_ptr<Worker>& own) { HelperLoop(stop, *own); },
            std::move(worker));
    } catch (const std::system_error&) {
        // No thread to be had (a limit on threads, say): this thread
        // converts every part, as it does any part that waits.
    }
}

void PartedConversion::HelperLoop(const std::stop_token& stop, Worker& worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
        Part* next = nullptr;
        if (!changed_.wait(lock, stop, [&] { return (next = OldestQueued()) != nullptr; })) return;
        next->state = PartState::Converting;
        lock.unlock();
        ConvertPart(*next, worker);
        lock.lock();
        next->state = PartState::Converted;
        changed_.notify_all();
    }
}

}  // namespace kestrane
