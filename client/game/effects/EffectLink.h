#pragma once
// A kept pointer to an effect that the effect layer owns. Pieces end by their own life, by
// another holder or with their scene, in any order and also when the server clock steps
// back, so a holder reads, moves and ends its pieces only through a link: the effect clears
// every link to it when it is deleted, and the link reads null from then on. Effects are
// link targets; so are the world objects that live in the effect layer as effects (skinned
// figures, butterflies).
class EffectLinkBase;

// What a link can point at: keeps the links that point here and clears them when deleted.
class LinkTarget {
public:
  LinkTarget(const LinkTarget&) = delete;
  LinkTarget& operator=(const LinkTarget&) = delete;

protected:
  LinkTarget() = default;
  ~LinkTarget();

private:
  friend class EffectLinkBase;
  EffectLinkBase* links_ = nullptr;  // the links that point here, newest first
};

class EffectLinkBase {
public:
  EffectLinkBase(const EffectLinkBase&) = delete;
  EffectLinkBase& operator=(const EffectLinkBase&) = delete;

protected:
  EffectLinkBase() = default;
  ~EffectLinkBase() { Reset(nullptr); }
  void Reset(LinkTarget* target);

  LinkTarget* target_ = nullptr;

private:
  friend class LinkTarget;
  EffectLinkBase* next_ = nullptr;  // the next link to the same target
};

template <class T>
class EffectLink : public EffectLinkBase {
public:
  EffectLink() = default;
  explicit EffectLink(T* effect) { Reset(effect); }
  EffectLink& operator=(T* effect) {
    // Clearing a link that is already empty changes nothing (an empty link is on no
    // target's list): the release rules do it for most links of every character every
    // frame, so it stays here, without the call and the stores.
    if (effect != nullptr || target_ != nullptr) Reset(effect);
    return *this;
  }
  T* get() const { return static_cast<T*>(target_); }
  // Reading through the link is for a holder that knows it is live: the cast of a
  // reference has no null branch, where the pointer cast's would tell the optimiser that
  // the result may be null at the very place it is used.
  T* operator->() const { return &**this; }
  T& operator*() const { return static_cast<T&>(*target_); }
  explicit operator bool() const { return target_ != nullptr; }
};
