/*
 * Keeps a layer's running animations in a list shared with main run loop timers and ends each one
 * by timer. addAnimation appends an entry with a fresh identity, tells the delegate it started and
 * schedules finish for the animation's effective duration. finish looks the entry up by that
 * identity, so an entry stopped or replaced in the meantime is skipped. stop serves both the
 * removals and keyed replacement: it erases the matching entries and then tells their delegates
 * they ended unfinished.
 */
#include "platform/ui/Layer.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"

namespace platform {

namespace {

void tellStarted(Animation& animation) {
  if (auto delegate = animation.delegate().lock()) delegate->animationDidStart(animation);
}

void tellStopped(Animation& animation, bool finished) {
  if (auto delegate = animation.delegate().lock()) delegate->animationDidStop(animation, finished);
}

}  // namespace

Layer::Layer() : running_(std::make_shared<RunningList>()) {}

Layer::~Layer() {
  // Animations of a layer that goes away stop unfinished.
  auto running = std::move(*running_);
  // The clear is needed because a moved-from vector's contents are unspecified; it leaves the
  // shared list certainly empty.
  running_->clear();
  for (auto& entry : running) tellStopped(*entry.animation, false);
}

void Layer::addAnimation(std::shared_ptr<Animation> animation, std::optional<std::string> key) {
  if (!animation) return;
  if (key) stop([&](const Running& entry) { return entry.key == key; });
  // Each addition gets its own identity, so the same Animation object added twice, or re-added
  // after being replaced, ends only its own entry: the earlier timer finds no entry with its
  // number and returns.
  const std::uint64_t identity = nextIdentity_++;
  running_->push_back(Running{key, animation, identity});
  tellStarted(*animation);

  std::weak_ptr<RunningList> weakRunning = running_;
  RunLoop::main().after(seconds(animation->effectiveDuration()), [weakRunning, identity] {
    if (auto running = weakRunning.lock()) finish(running, identity);
  });
}

void Layer::finish(const std::shared_ptr<RunningList>& running, std::uint64_t identity) {
  auto it = std::find_if(running->begin(), running->end(),
                         [&](const Running& entry) { return entry.identity == identity; });
  if (it == running->end()) return;  // replaced or removed before its end
  auto ended = it->animation;
  // An animation not removed on completion stays in the list, still counted and found by key,
  // until it is removed; its delegate is told it finished either way.
  if (ended->removedOnCompletion()) running->erase(it);
  tellStopped(*ended, true);
}

void Layer::stop(const std::function<bool(const Running&)>& which) {
  std::vector<std::shared_ptr<Animation>> stopped;
  auto& running = *running_;
  for (auto it = running.begin(); it != running.end();) {
    if (which(*it)) {
      stopped.push_back(it->animation);
      it = running.erase(it);
    } else {
      ++it;
    }
  }
  // Delegates are told only after the loop, so a callback that adds or removes animations does not
  // run while entries are being erased.
  for (auto& animation : stopped) tellStopped(*animation, false);
}

std::shared_ptr<Animation> Layer::animationForKey(const std::string& key) const {
  for (const auto& entry : *running_) {
    if (entry.key == key) return entry.animation;
  }
  return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& entry : *running_) {
    if (entry.key) keys.push_back(*entry.key);
  }
  return keys;
}

std::size_t Layer::animationCount() const { return running_->size(); }

void Layer::removeAnimationForKey(const std::string& key) {
  stop([&](const Running& entry) { return entry.key == key; });
}

void Layer::removeAllAnimations() {
  stop([](const Running&) { return true; });
}

}  // namespace platform
