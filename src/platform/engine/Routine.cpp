/*
 * Drives coroutines from two passes, one per frame and one per physics step. Start and both passes
 * go through Resume, which publishes the running entry in a global; an awaiter then calls the
 * static Suspend, which records there what to wait for. Ending a routine only marks its entry, and
 * Compact frees it once no routine is running.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

struct RoutineScheduler::Entry {
    RoutineId id = 0;
    Ref<Component> host;
    const Component* hostKey = nullptr;  // identity for StopAll, valid while host is
    Routine::Handle top;
    // The innermost suspended coroutine, which is the one to resume; it differs from top while a
    // nested routine waits.
    coro::coroutine_handle<> leaf;
    Wait wait = Wait::None;
    double resumeAt = 0.0;
    uint64_t afterFrame = 0;
    uint64_t afterFixed = 0;
    bool running = false;
    bool finished = false;
};

namespace {
RoutineScheduler::Entry* g_running = nullptr;
uint64_t* g_fixedCounter = nullptr;
}  // namespace

// The exception stops here, so the coroutine goes on to its final suspend and a routine awaiting
// it continues.
void Routine::promise_type::unhandled_exception() {
    failed = true;
    Log::Error("timed sequence ended by an exception");
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitForSeconds::await_suspend(coro::coroutine_handle<> h) const {
    RoutineScheduler::Suspend(h, RoutineScheduler::Wait::Seconds, seconds);
}
void NextFrame::await_suspend(coro::coroutine_handle<> h) const {
    RoutineScheduler::Suspend(h, RoutineScheduler::Wait::Frame, 0.0f);
}
void NextFixedStep::await_suspend(coro::coroutine_handle<> h) const {
    RoutineScheduler::Suspend(h, RoutineScheduler::Wait::FixedStep, 0.0f);
}

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    StopAllEverywhere();
}

void RoutineScheduler::Suspend(coro::coroutine_handle<> leaf, Wait wait, float seconds) {
    Entry* e = g_running;
    assert(e && "a timed sequence awaited outside StartCoroutine");
    if (!e) return;
    e->leaf = leaf;
    e->wait = wait;
    e->resumeAt = Time::time() + seconds;
    // Frame and step counts are stored as they stand now and compared with a strict greater-than,
    // so a routine that awaits NextFrame in frame 10 resumes in frame 11 at the earliest.
    e->afterFrame = Time::frameCount();
    e->afterFixed = g_fixedCounter ? *g_fixedCounter : 0;
}

RoutineId RoutineScheduler::Start(Component* host, Routine routine) {
    if (!routine.valid()) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->host = host;
    entry->hostKey = host;
    entry->top = routine.release();
    entry->leaf = entry->top;
    // The entry lives on the heap, so this reference survives entries_ growing when the routine
    // starts others during Resume.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    Resume(e);
    return e.id;
}

void RoutineScheduler::Resume(Entry& e) {
    // A running routine may start another, so the outer values are put back afterwards; otherwise
    // the outer routine's next wait would be written to the wrong entry.
    Entry* outer = g_running;
    uint64_t* outerCounter = g_fixedCounter;
    g_running = &e;
    g_fixedCounter = &fixedSteps_;
    e.running = true;
    e.wait = Wait::None;
    ++depth_;
    e.leaf.resume();
    --depth_;
    e.running = false;
    g_running = outer;
    g_fixedCounter = outerCounter;
    // A wait still at None means no awaiter called Suspend, so neither pass could ever pick this
    // entry again.
    if (e.top.done() || e.wait == Wait::None) e.finished = true;
    if (e.finished && e.top) {
        // Destroying the outer frame also destroys a nested Routine held in it, whose destructor
        // frees the inner frame, so leaf needs no destroy of its own.
        e.top.destroy();
        e.top = nullptr;
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id) e->finished = true;
    Compact();
}

void RoutineScheduler::StopAll(const Component* host) {
    for (auto& e : entries_)
        if (e->hostKey == host) e->finished = true;
    Compact();
}

void RoutineScheduler::StopAllEverywhere() {
    for (auto& e : entries_) e->finished = true;
    depth_ = 0;
    Compact();
}

void RoutineScheduler::RunFrameWaits() {
    const double now = Time::time();
    const uint64_t frame = Time::frameCount();
    ResumeDue([&](const Entry& e) {
        return (e.wait == Wait::Frame && frame > e.afterFrame) ||
               (e.wait == Wait::Seconds && now >= e.resumeAt);
    });
}

void RoutineScheduler::RunFixedWaits() {
    // Counted before the check: a wait begun at count 4 is due at 5, while one begun during this
    // pass stores 5 and holds until 6.
    ++fixedSteps_;
    ResumeDue([&](const Entry& e) { return e.wait == Wait::FixedStep && fixedSteps_ > e.afterFixed; });
}

// Resumes the routines that `due` picks; a routine whose host is gone or inactive ends instead. Routines
// started while this runs wait for a later pass.
void RoutineScheduler::ResumeDue(const std::function<bool(const Entry&)>& due) {
    // Resumed routines may append entries, but their Stop calls only mark them, so indices below
    // this count stay valid.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.finished) continue;
        // Checked before the wait, so a routine ends with its host even if its time is not up.
        if (!e.host || !e.host->gameObject()->activeInHierarchy()) {
            e.finished = true;
            continue;
        }
        if (due(e)) Resume(e);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // A frame cannot be destroyed while it runs; nested passes leave cleanup to the outermost one.
    if (depth_ > 0) return;
    for (auto& e : entries_)
        if (e->finished && e->top && !e->running) {
            e->top.destroy();
            e->top = nullptr;
        }
    // A running entry is kept, as Resume still uses it after the coroutine returns.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->finished && !e->running; });
}

size_t RoutineScheduler::Running() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; });
}

size_t RoutineScheduler::RunningOn(const Component* host) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [host](const auto& e) { return !e->finished && e->hostKey == host; });
}
