// Objects, components and their events: the base of every form and control.
//
// A component has an owner that destroys it: a form owns every component made
// from its description, the application object owns the forms. Components are
// made with new and never copied.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// An event that carries only its sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Binds a handler member of `object` to an event: Handler(this, &TfrmMain::FormCreate).
template <class T>
TNotifyEvent Handler(T* object, void (T::*method)(TObject*)) {
  return [object, method](TObject* sender) { (object->*method)(sender); };
}

class TComponent : public TObject {
 public:
  // Registers the new component with `AOwner`, which will destroy it.
  explicit TComponent(TComponent* AOwner);
  // Destroys the owned components first (the last made goes first), then
  // leaves the owner's list.
  ~TComponent() override;

  // The first step of destroying the component, taken by its owner right
  // before the delete, while the whole object still lives: a control's window
  // goes here.
  virtual void BeforeDestruction() {}

  TComponent* Owner() const { return m_pOwner; }
  const std::vector<TComponent*>& Components() const { return m_Components; }
  // The owned component of that name, or null.
  TComponent* FindComponent(const std::string& name) const;

  std::string Name;

 protected:
  // Destroys every owned component now, each with BeforeDestruction first.
  void DestroyComponents();

 private:
  void Insert(TComponent* component);
  void Remove(TComponent* component);

  TComponent* m_pOwner;
  std::vector<TComponent*> m_Components;
};
