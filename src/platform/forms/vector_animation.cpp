/*
 * Animates properties with one QVariantAnimation for each pair of target and property, and chains
 * such animations into sequences. Vector_Animator keeps them in a map, from which an animation
 * that reaches its end removes itself. Vector_Sequence walks its steps in Run_From, returns to the
 * event loop at a waiting step and goes on from the animator's callback. Start and Cancel raise a
 * generation number, which makes callbacks of an earlier run do nothing.
 */
#include "platform/forms/vector_animation.h"
#include <QVariant>
#include <memory>

void Vector_Animator::Animate(
    QObject* target, const char* property, double to, double seconds, std::function<void()> finished)
{
    if (!target)
        return;
    const Key key { target, QByteArray(property) };
    if (auto found = Animations.find(key); found != Animations.end()) {
        // Stopped before its end, the old animation neither arrives nor calls its `finished`.
        if (found->second)
            found->second->disconnect(this);
        delete found->second.data();
        Animations.erase(found);
    }
    // Cut to whole milliseconds: 0.25 seconds at a factor of 0.5 give 125. At 0 or less the end
    // value is set and `finished` called before Animate returns, which Run_From has to allow for.
    const int ms = int(seconds * 1000.0 * Duration_Factor);
    if (ms <= 0) {
        target->setProperty(property, to);
        if (finished)
            finished();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    // Read after the old animation was stopped, so a replacement goes on from the value reached so
    // far.
    animation->setStartValue(target->property(property).toDouble());
    animation->setEndValue(to);
    animation->setDuration(ms);
    QPointer<QObject> guarded(target);
    const QByteArray name(property);
    connect(animation, &QVariantAnimation::valueChanged, this, [guarded, name](const QVariant& value) {
        if (guarded)
            guarded->setProperty(name.constData(), value.toDouble());
    });
    connect(animation, &QVariantAnimation::finished, this,
        [this, key, animation, guarded, name, to, finished = std::move(finished)] {
            if (guarded)
                guarded->setProperty(name.constData(), to);
            // The entry goes before `finished` runs, so the callback can start the same property
            // anew. The comparison spares an entry that already belongs to a newer animation, and
            // deleteLater is used because this one is still emitting its signal.
            if (auto found = Animations.find(key); found != Animations.end() && found->second == animation)
                Animations.erase(found);
            animation->deleteLater();
            if (guarded && finished)
                finished();
        });
    Animations[key] = animation;
    animation->start();
}

bool Vector_Animator::Running(const QObject* target, const char* property) const
{
    const auto found = Animations.find(Key { target, QByteArray(property) });
    return found != Animations.end() && found->second && found->second->state() == QAbstractAnimation::Running;
}

bool Vector_Animator::Any_Running() const
{
    for (const auto& [key, animation] : Animations)
        if (animation && animation->state() == QAbstractAnimation::Running)
            return true;
    return false;
}

void Vector_Animator::Stop_All()
{
    // The properties stay at the values they had reached, and no `finished` is called.
    for (auto& [key, animation] : Animations) {
        if (animation)
            animation->disconnect(this);
        delete animation.data();
    }
    Animations.clear();
}

Vector_Sequence::Vector_Sequence(Vector_Animator& animator, QObject* parent)
    : QObject(parent)
    , Animator(animator)
{
}

Vector_Sequence& Vector_Sequence::Animate(QObject* target, const char* property, double to, double seconds)
{
    Steps.push_back({ target, QByteArray(property), to, seconds, Step::Kind::Animate, {} });
    return *this;
}

Vector_Sequence& Vector_Sequence::Animate_Wait(QObject* target, const char* property, double to, double seconds)
{
    Steps.push_back({ target, QByteArray(property), to, seconds, Step::Kind::Animate_Wait, {} });
    return *this;
}

Vector_Sequence& Vector_Sequence::Set(QObject* target, const char* property, double value)
{
    Steps.push_back({ target, QByteArray(property), value, 0, Step::Kind::Set, {} });
    return *this;
}

Vector_Sequence& Vector_Sequence::Then(std::function<void()> action)
{
    Steps.push_back({ nullptr, {}, 0, 0, Step::Kind::Action, std::move(action) });
    return *this;
}

void Vector_Sequence::Start()
{
    ++Generation;
    Run_From(0, Generation);
}

void Vector_Sequence::Cancel()
{
    ++Generation;
    Next = -1;
}

void Vector_Sequence::Clear()
{
    Cancel();
    Steps.clear();
}

void Vector_Sequence::Run_From(int index, unsigned generation)
{
    // A cancelled or restarted sequence ignores the end of an animation it was waiting for.
    if (generation != Generation)
        return;
    for (int i = index; i < int(Steps.size()); ++i) {
        Next = i;
        Step& step = Steps[size_t(i)];
        switch (step.What) {
        case Step::Kind::Animate:
            Animator.Animate(step.Target, step.Property.constData(), step.Value, step.Seconds);
            break;
        case Step::Kind::Animate_Wait: {
            // With no duration the animation ends inside Animate: the loop goes on instead of recursing.
            auto in_call = std::make_shared<bool>(true);
            auto arrived = std::make_shared<bool>(false);
            Animator.Animate(step.Target, step.Property.constData(), step.Value, step.Seconds,
                [this, i, generation, in_call, arrived] {
                    *arrived = true;
                    if (!*in_call)
                        Run_From(i + 1, generation);
                });
            *in_call = false;
            // Waits only for an animation that is really under way. A step whose target is gone
            // gets no callback from Animate, so the loop passes on to the next step instead.
            if (!*arrived && step.Target && Animator.Running(step.Target, step.Property.constData()))
                return;
            break;
        }
        case Step::Kind::Set:
            if (step.Target)
                step.Target->setProperty(step.Property.constData(), step.Value);
            break;
        case Step::Kind::Action:
            if (step.Action)
                step.Action();
            break;
        }
        // The step may have called Start, Cancel or Clear on this sequence. Next and Steps then
        // belong to the newer generation, so this loop must neither touch them nor emit Finished.
        if (generation != Generation)
            return;
    }
    // Reset before the signal, so that Running() is false in the slots of Finished and they can
    // start the sequence again.
    Next = -1;
    emit Finished();
}
