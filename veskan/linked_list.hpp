// A singly linked first-in first-out list of small values (atom references in veskan's growth
// queue). Reading or removing the first element of an empty list stops the run.
#pragma once

#include <cstdint>
#include <vector>

#include "libutil.hpp"

namespace veskan {

template <typename T>
struct linked_list_node {
  linked_list_node* next = nullptr;
  T value{};
};

template <typename T>
struct linked_list {
  linked_list_node<T>* head = nullptr;
  linked_list_node<T>* tail = nullptr;
  std::int32_t count = 0;
};

// Empty list (the nodes of a previous content are not released: call list_delete first).
template <typename T>
void list_init(linked_list<T>& list) {
  list.head = list.tail = nullptr;
  list.count = 0;
}

// Releases every node; the list is empty afterwards.
template <typename T>
void list_delete(linked_list<T>& list) {
  while (list.head != nullptr) {
    linked_list_node<T>* next = list.head->next;
    delete list.head;
    list.head = next;
  }
  list_init(list);
}

// A new tail node holding value.
template <typename T>
void list_append(linked_list<T>& list, T value) {
  auto* node = new linked_list_node<T>{nullptr, value};
  if (list.tail == nullptr)
    list.head = node;
  else
    list.tail->next = node;
  list.tail = node;
  ++list.count;
}

// A new head node holding value.
template <typename T>
void list_prepend(linked_list<T>& list, T value) {
  auto* node = new linked_list_node<T>{list.head, value};
  list.head = node;
  if (list.tail == nullptr) list.tail = node;
  ++list.count;
}

// The value of the head node.
template <typename T>
T list_first(const linked_list<T>& list) {
  if (list.head == nullptr)
    die("internal error: list implementation: attempt to read first element of empty list");
  return list.head->value;
}

// Drops the head node.
template <typename T>
void list_remove_first(linked_list<T>& list) {
  if (list.head == nullptr)
    die("internal error: list implementation: attempt to remove first element of empty list");
  linked_list_node<T>* next = list.head->next;
  delete list.head;
  list.head = next;
  if (--list.count == 0) list.head = list.tail = nullptr;
}

// Appends every value of other, head first.
template <typename T>
void list_append_list(linked_list<T>& list, const linked_list<T>& other) {
  const std::int32_t n = other.count;  // other may be list itself
  const linked_list_node<T>* node = other.head;
  for (std::int32_t i = 0; i < n; ++i, node = node->next) list_append(list, node->value);
}

// Empties list, then appends every value of other.
template <typename T>
void list_assign(linked_list<T>& list, const linked_list<T>& other) {
  if (&list == &other) return;
  list_delete(list);
  list_append_list(list, other);
}

// Number of values.
template <typename T>
std::int32_t list_size(const linked_list<T>& list) {
  return list.count;
}

// True when the list holds no value.
template <typename T>
bool list_is_empty(const linked_list<T>& list) {
  return list.count == 0;
}

// The values, head first, into out (resized to the count).
template <typename T>
void list_to_array(const linked_list<T>& list, std::vector<T>& out) {
  out.clear();
  for (const linked_list_node<T>* node = list.head; node != nullptr; node = node->next)
    out.push_back(node->value);
}

}  // namespace veskan
