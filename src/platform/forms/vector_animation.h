#pragma once
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// Float animations of a named property of a QObject. One animator serves a whole program: its duration factor
// stretches every animation (0 makes them jump to their end at once, which tests use). A new animation of a
// property stops the one running on it.
class Vector_Animator : public QObject
{
    Q_OBJECT
public:
    double Duration_Factor = 1.0;

    // Moves the property from its current value to `to` over `seconds` (times the factor); `finished` runs when it
    // arrives, not when it is stopped by another animation of the same property.
    void Animate(QObject* target, const char* property, double to, double seconds, std::function<void()> finished = {});
    bool Running(const QObject* target, const char* property) const;
    bool Any_Running() const;
    void Stop_All();

private:
    using Key = std::pair<const QObject*, QByteArray>;
    std::map<Key, QPointer<QVariantAnimation>> Animations;
};

// Steps run one after the other: animations that go on in the background, animations the next step waits for,
// and plain actions. Nothing blocks: a waiting step continues from the animation's end.
class Vector_Sequence : public QObject
{
    Q_OBJECT
public:
    explicit Vector_Sequence(Vector_Animator& animator, QObject* parent = nullptr);

    Vector_Sequence& Animate(QObject* target, const char* property, double to, double seconds);
    Vector_Sequence& Animate_Wait(QObject* target, const char* property, double to, double seconds);
    Vector_Sequence& Set(QObject* target, const char* property, double value);
    Vector_Sequence& Then(std::function<void()> action);

    void Start();
    // The remaining steps are dropped; animations already started run on.
    void Cancel();
    // Cancelled and emptied, ready for new steps.
    void Clear();
    bool Running() const { return Next >= 0; }

signals:
    void Finished();

private:
    struct Step {
        QPointer<QObject> Target;
        QByteArray Property;
        double Value = 0;
        double Seconds = 0;
        enum class Kind { Animate, Animate_Wait, Set, Action } What = Kind::Action;
        std::function<void()> Action;
    };
    void Run_From(int index, unsigned generation);

    Vector_Animator& Animator;
    std::vector<Step> Steps;
    int Next = -1;
    unsigned Generation = 0;
};
