# The varnox package: tabrix and its sibling modules live side by side in it.
