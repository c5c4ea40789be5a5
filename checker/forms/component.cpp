/*
 * Keeps the ownership tree: a component joins its owner's list when made and leaves it when
 * destroyed, and an owner deletes its owned components from the last made to the first.
 */
#include "component.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : m_pOwner(AOwner) {
  if (m_pOwner) m_pOwner->Insert(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (m_pOwner) m_pOwner->Remove(this);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* component : m_Components) {
    if (component->Name == name) return component;
  }
  return nullptr;
}

void TComponent::DestroyComponents() {
  // Reads back() afresh on each pass instead of iterating, because each delete erases an entry
  // through Remove.
  while (!m_Components.empty()) {
    // The component's destructor takes it out of the list.
    TComponent* component = m_Components.back();
    component->BeforeDestruction();
    delete component;
  }
}

void TComponent::Insert(TComponent* component) { m_Components.push_back(component); }

void TComponent::Remove(TComponent* component) {
  auto it = std::find(m_Components.begin(), m_Components.end(), component);
  if (it != m_Components.end()) m_Components.erase(it);
}
