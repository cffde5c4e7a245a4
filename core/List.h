// CList: singly linked list (head, tail, cursor, count) holding elements by
// value; CSortedList keeps elements ordered on insertion through addsorted.
//
// Positions count from 0. Impossible operations are fatal (exit 255).
// entry() remembers where it last stopped, so a loop over ascending
// positions is linear. A sorted list keeps an auxiliary ordered index of its
// nodes so that addsorted is logarithmic; the list itself and its order are
// exactly what a walk from the head would give.
#pragma once
#include <iostream>
#include <iterator>
#include <set>
#include <string>

#include "core/Fatal.h"

template <class T>
class CList {
protected:
    struct Node {
        Node* next;
        T elem;
        explicit Node(const T& e) : next(nullptr), elem(e) {}
    };

    // Notified by the plain operations so that a sorted list's index stays
    // truthful. Plain lists have none.
    struct IndexHooks {
        virtual ~IndexHooks() = default;
        virtual void Removed(Node* n) = 0;
        virtual void Invalidate() = 0;
        virtual void Cleared() = 0;
    };

public:
    CList() = default;
    ~CList() { removeall(); }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    int count() const { return count_; }

    void addhead(const T& e)
    {
        link(nullptr, e);
        invalidate();
    }
    void addtail(const T& e)
    {
        link(tail_, e);
        invalidate();
    }
    void addat(int i, const T& e)
    {
        if (i < 0 || i > count_) rangeFailure(i, "addat()");
        if (i == 0) {
            addhead(e);
            return;
        }
        if (i == count_) {
            addtail(e);
            return;
        }
        link(nodeAt(i - 1), e);
        invalidate();
    }

    // The element at position i; null for i == count; fatal outside 0..count.
    T* entry(int i)
    {
        if (i < 0 || i > count_) rangeFailure(i, "entry()");
        Node* n = nodeAt(i);
        return n ? &n->elem : nullptr;
    }
    const T* entry(int i) const { return const_cast<CList*>(this)->entry(i); }

    void removehead()
    {
        if (!head_) FatalExit(255, "List: nothing in the list when calling removehead()");
        Node* n = head_;
        head_ = n->next;
        if (!head_) tail_ = nullptr;
        destroy(n);
    }
    void removetail()
    {
        if (!head_) FatalExit(255, "List: nothing in the list when calling removetail()");
        if (head_ == tail_) {
            removehead();
            return;
        }
        Node* p = head_;
        while (p->next != tail_) p = p->next;
        Node* n = tail_;
        p->next = nullptr;
        tail_ = p;
        destroy(n);
    }
    void removeat(int i)
    {
        if (i < 0 || i >= count_) rangeFailure(i, "removeat()");
        if (i == 0) {
            removehead();
            return;
        }
        if (i == count_ - 1) {
            removetail();
            return;
        }
        Node* p = nodeAt(i - 1);
        Node* n = p->next;
        p->next = n->next;
        destroy(n);
    }
    void removeall()
    {
        // Iterative: a long chain must not overflow the stack.
        while (head_) {
            Node* n = head_;
            head_ = n->next;
            n->next = nullptr;
            delete n;
        }
        head_ = tail_ = cursor_ = nullptr;
        count_ = 0;
        cacheNode_ = nullptr;
        if (index_) index_->Cleared();
    }

    // Moves every node of other to the end of this list, in their order,
    // without copying an element; other is left empty.
    void takeall(CList& other)
    {
        if (&other == this || !other.head_) return;
        if (tail_)
            tail_->next = other.head_;
        else
            head_ = other.head_;
        tail_ = other.tail_;
        count_ += other.count_;
        cacheNode_ = nullptr;
        other.head_ = other.tail_ = other.cursor_ = nullptr;
        other.count_ = 0;
        other.cacheNode_ = nullptr;
        if (other.index_) other.index_->Cleared();
        invalidate();
    }

    // Removes, in one pass, every element for which pred holds; the others
    // keep their order.
    template <class Pred>
    int removeif(Pred pred)
    {
        int removed = 0;
        Node* prev = nullptr;
        Node* n = head_;
        while (n) {
            Node* nx = n->next;
            if (pred(n->elem)) {
                if (prev)
                    prev->next = nx;
                else
                    head_ = nx;
                if (tail_ == n) tail_ = prev;
                destroy(n);
                ++removed;
            } else {
                prev = n;
            }
            n = nx;
        }
        return removed;
    }

    void first() { cursor_ = head_; }
    // The element of the cursor's node, moving the cursor on; null (with a
    // diagnostic) past the end.
    T* next()
    {
        if (!cursor_) {
            std::cerr << "Iteration-array gives 0 !!!" << std::endl;
            return nullptr;
        }
        Node* n = cursor_;
        cursor_ = n->next;
        return &n->elem;
    }

    // Plain iteration for code that walks without the shared cursor.
    template <class F>
    void forEach(F f)
    {
        for (Node* n = head_; n; n = n->next) f(n->elem);
    }
    template <class F>
    void forEach(F f) const
    {
        for (const Node* n = head_; n; n = n->next) f(n->elem);
    }

protected:
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    Node* cursor_ = nullptr;
    int count_ = 0;
    Node* cacheNode_ = nullptr;  // node of the last positional look-up
    int cachePos_ = 0;
    IndexHooks* index_ = nullptr;

    [[noreturn]] void rangeFailure(int i, const char* op) const
    {
        std::string what = std::string(" when calling") + (std::string(op) == "removeat()" ? "" : " ") + op;
        FatalExit(255, "List: " + std::to_string(i) + " is not in range of:[O," + std::to_string(count_) + "]" + what);
    }

    // Node at position i (0 <= i <= count), null at count.
    Node* nodeAt(int i)
    {
        if (i >= count_) return nullptr;
        Node* n = head_;
        int pos = 0;
        if (cacheNode_ && cachePos_ <= i) {
            n = cacheNode_;
            pos = cachePos_;
        }
        while (pos < i) {
            n = n->next;
            ++pos;
        }
        cacheNode_ = n;
        cachePos_ = i;
        return n;
    }

    // Links a new node after pred (at the head when pred is null).
    Node* link(Node* pred, const T& e)
    {
        Node* n = new Node(e);
        if (!pred) {
            n->next = head_;
            head_ = n;
            if (!tail_) tail_ = n;
        } else {
            n->next = pred->next;
            pred->next = n;
            if (tail_ == pred) tail_ = n;
        }
        ++count_;
        cacheNode_ = nullptr;
        return n;
    }

    void destroy(Node* n)
    {
        if (cursor_ == n) cursor_ = n->next;
        if (index_) index_->Removed(n);
        n->next = nullptr;
        delete n;
        --count_;
        cacheNode_ = nullptr;
    }

    void invalidate()
    {
        if (index_) index_->Invalidate();
    }
};

template <class T>
class CSortedList : public CList<T> {
    using Node = typename CList<T>::Node;

public:
    CSortedList() : hooks_(this), index_(Cmp{this}) { this->CList<T>::index_ = &hooks_; }
    virtual ~CSortedList()
    {
        this->removeall();
        this->CList<T>::index_ = nullptr;
    }

    // True when a belongs strictly before b.
    virtual bool IsLess(const T& a, const T& b) const = 0;
    // Elements for which this is false (a time that is not a number, say)
    // are not ordered consistently; while one is in the list the index is
    // not used and insertion walks the list.
    virtual bool IsOrdered(const T&) const { return true; }

    // Inserts before the first element that is not less than e: equal keys
    // end in reverse insertion order.
    // Returns the stored copy.
    T* addsorted(const T& e)
    {
        if (this->count_ == 0) {
            Node* n = this->link(nullptr, e);
            resetIndex();
            indexInsert(index_.end(), n);
            startRun(nullptr, n);
            return &n->elem;
        }
        if (IsLess(this->tail_->elem, e)) {
            Node* pred = this->tail_;
            Node* n = this->link(pred, e);
            indexInsert(index_.end(), n);
            startRun(pred, n);
            return &n->elem;
        }
        if (runStart_ && indexUsable_ && IsOrdered(e) && !IsLess(e, this->tail_->elem)) {
            // Equal to the tail: goes before the run of equal keys that ends
            // the list (the common case of equal times read in order).
            Node* n = this->link(runPred_, e);
            runIt_ = index_.insert(runIt_, n);
            runStart_ = n;
            return &n->elem;
        }
        if (prepareIndex() && IsOrdered(e)) {
            auto it = index_.lower_bound(&e);
            Node* pred = (it == index_.begin()) ? nullptr : *std::prev(it);
            Node* n = this->link(pred, e);
            index_.insert(it, n);
            if (runStart_ && pred == runPred_) runPred_ = n;
            return &n->elem;
        }
        indexUsable_ = false;
        runStart_ = nullptr;
        // Linear walk, as the order is defined.
        Node* pred = nullptr;
        for (Node* x = this->head_; x && IsLess(x->elem, e); x = x->next) pred = x;
        return &this->link(pred, e)->elem;
    }

private:
    struct Cmp {
        using is_transparent = void;
        const CSortedList* owner;
        bool operator()(const Node* a, const Node* b) const { return owner->IsLess(a->elem, b->elem); }
        bool operator()(const Node* a, const T* b) const { return owner->IsLess(a->elem, *b); }
        bool operator()(const T* a, const Node* b) const { return owner->IsLess(*a, b->elem); }
    };
    struct Hooks : CList<T>::IndexHooks {
        CSortedList* owner;
        explicit Hooks(CSortedList* o) : owner(o) {}
        void Removed(Node* n) override
        {
            owner->runStart_ = nullptr;
            if (!owner->indexUsable_) return;
            auto range = owner->index_.equal_range(n);
            for (auto it = range.first; it != range.second; ++it)
                if (*it == n) {
                    owner->index_.erase(it);
                    return;
                }
            owner->indexUsable_ = false;
        }
        void Invalidate() override
        {
            owner->indexUsable_ = false;
            owner->runStart_ = nullptr;
        }
        void Cleared() override { owner->resetIndex(); }
    };

    void resetIndex()
    {
        index_.clear();
        indexUsable_ = true;
        runStart_ = nullptr;
    }

    // Remembers the run of equal keys at the end of the list: its first node
    // n (just appended), the node before it and n's place in the index.
    void startRun(Node* pred, Node* n)
    {
        runStart_ = nullptr;
        if (!indexUsable_) return;
        runPred_ = pred;
        runIt_ = std::prev(index_.end());
        if (*runIt_ == n) runStart_ = n;
    }

    void indexInsert(typename std::multiset<Node*, Cmp>::iterator hint, Node* n)
    {
        if (!indexUsable_) return;
        if (!IsOrdered(n->elem)) {
            indexUsable_ = false;
            index_.clear();
            return;
        }
        index_.insert(hint, n);
    }

    // The index is usable, or can be rebuilt because the list is in order
    // and every element is ordered.
    bool prepareIndex()
    {
        if (indexUsable_) return true;
        for (Node* x = this->head_; x; x = x->next) {
            if (!IsOrdered(x->elem)) return false;
            if (x->next && IsLess(x->next->elem, x->elem)) return false;
        }
        index_.clear();
        for (Node* x = this->head_; x; x = x->next) index_.insert(index_.end(), x);
        indexUsable_ = true;
        return true;
    }

    Hooks hooks_;
    std::multiset<Node*, Cmp> index_;
    bool indexUsable_ = true;
    Node* runStart_ = nullptr;  // first node of the equal run at the tail, or null
    Node* runPred_ = nullptr;   // the node before it
    typename std::multiset<Node*, Cmp>::iterator runIt_;
};
