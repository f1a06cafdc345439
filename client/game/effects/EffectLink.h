#pragma once
// A kept pointer to an effect that the effect layer owns. Pieces end by their own life, by
// another holder or with their scene, in any order and also when the server clock steps
// back, so a holder reads, moves and ends its pieces only through a link: the effect clears
// every link to it when it is deleted, and the link reads null from then on.
class KNEffect;

class EffectLinkBase {
public:
  EffectLinkBase(const EffectLinkBase&) = delete;
  EffectLinkBase& operator=(const EffectLinkBase&) = delete;

protected:
  EffectLinkBase() = default;
  ~EffectLinkBase() { Reset(nullptr); }
  void Reset(KNEffect* effect);

  KNEffect* target_ = nullptr;

private:
  friend class KNEffect;
  EffectLinkBase* next_ = nullptr;  // the next link to the same effect
};

template <class T>
class EffectLink : public EffectLinkBase {
public:
  EffectLink() = default;
  explicit EffectLink(T* effect) { Reset(effect); }
  EffectLink& operator=(T* effect) {
    Reset(effect);
    return *this;
  }
  T* get() const { return static_cast<T*>(target_); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return target_ != nullptr; }
};
