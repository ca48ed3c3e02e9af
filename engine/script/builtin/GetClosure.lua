-- GetClosure(f, ...) gives a function of no arguments that calls f with the
-- first six of the given arguments.
function GetClosure( f, ... ) return function() return f( arg[1], arg[2], arg[3], arg[4], arg[5], arg[6] ); end; end
