// The behaviours of page setup, page breaks, auto-filters, the data sorter
// and the globalization settings, registered together.
namespace Varnox.Refhost;

static class PagesBehaviours
{
    public static void Register()
    {
        PageSetupMembers.Register();
        PageBreakMembers.Register();
        AutoFilterMembers.Register();
        DataSorterMembers.Register();
        GlobalizationMembers.Register();
    }

    // The stored value of an object's property, null when it was never set.
    public static Stored? StoredOf(RefObject obj, string property)
    {
        Bag bag = Bags.Of(obj);
        lock (bag) return bag.Values.TryGetValue(property, out var value) ? value : null;
    }
}
