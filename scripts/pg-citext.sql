-- Moves a VQ Store database on PostgreSQL from the older text type (vqtext,
-- compared through SQL functions) to citext: every text column of every
-- schema changes type in one rewrite per table, trailing blanks dropped as
-- the program now drops them on the way in. Indexes built on the old type's
-- comparison key go; the program makes plain ones at its next start. Views
-- over the columns are made again as they were. One transaction: all or
-- nothing. Run by the owner of the tables and of the old type.
\set ON_ERROR_STOP on
SET client_min_messages = warning;
BEGIN;
CREATE EXTENSION IF NOT EXISTS citext SCHEMA public;
DO $body$
DECLARE
    old_type oid := to_regtype('public.vqtext');
    r record;
    v record;
    alters text[];
    defaults text[];
    target text;
    views text[] := '{}';
    pending text[];
    failed text[];
    stmt text;
BEGIN
    IF old_type IS NULL THEN
        RAISE NOTICE 'The database already uses citext; nothing to do.';
        RETURN;
    END IF;
    -- Views that read the columns block their change: kept and made again.
    FOR v IN SELECT n.nspname, c.relname, pg_get_viewdef(c.oid) AS def
             FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE c.relkind = 'v' AND n.nspname NOT IN ('pg_catalog', 'information_schema')
    LOOP
        -- Casts to the old type in the definition become casts to citext.
        views := views || format('CREATE VIEW %I.%I AS %s', v.nspname, v.relname,
                                 regexp_replace(regexp_replace(v.def, '::(public\.)?vqtext\M', '::public.citext', 'g'),
                                                '::(public\.)?vq_varchar_([0-9]+)\M', '::public.vq_civarchar_\2', 'g'));
    END LOOP;
    FOR v IN SELECT n.nspname, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE c.relkind = 'v' AND n.nspname NOT IN ('pg_catalog', 'information_schema')
    LOOP
        EXECUTE format('DROP VIEW IF EXISTS %I.%I CASCADE', v.nspname, v.relname);
    END LOOP;
    -- Indexes on the old comparison key (or spelt for it).
    FOR r IN SELECT schemaname, indexname FROM pg_indexes
             WHERE indexdef LIKE '%vqtext_key(%' OR indexdef LIKE '%lower(rtrim(%'
                OR (indexname = 'storebilltr_receipts' AND indexdef LIKE '%rtrim(%')
    LOOP
        EXECUTE format('DROP INDEX IF EXISTS %I.%I', r.schemaname, r.indexname);
    END LOOP;
    -- The sized domains of citext the program declares.
    FOR r IN SELECT DISTINCT substring(t.typname FROM '^vq_varchar_([0-9]+)$')::int AS size
             FROM pg_type t WHERE t.typtype = 'd' AND t.typbasetype = old_type AND t.typname ~ '^vq_varchar_[0-9]+$'
    LOOP
        IF to_regtype(format('public.vq_civarchar_%s', r.size)) IS NULL THEN
            EXECUTE format('CREATE DOMAIN public.vq_civarchar_%s AS public.citext CHECK (char_length(VALUE) <= %s)',
                           r.size, r.size);
        END IF;
    END LOOP;
    -- One ALTER TABLE per table.
    FOR r IN SELECT n.nspname, c.relname,
                    array_agg(a.attname ORDER BY a.attnum) AS cols,
                    array_agg(t.typname ORDER BY a.attnum) AS types,
                    array_agg(pg_get_expr(d.adbin, d.adrelid) ORDER BY a.attnum) AS defs
             FROM pg_attribute a
             JOIN pg_class c ON c.oid = a.attrelid
             JOIN pg_namespace n ON n.oid = c.relnamespace
             JOIN pg_type t ON t.oid = a.atttypid
             LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
             WHERE c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped
               AND (t.oid = old_type OR (t.typtype = 'd' AND t.typbasetype = old_type))
             GROUP BY n.nspname, c.relname
    LOOP
        alters := '{}';
        defaults := '{}';
        FOR i IN 1 .. array_length(r.cols, 1) LOOP
            target := CASE WHEN r.types[i] ~ '^vq_varchar_[0-9]+$'
                           THEN 'public.vq_civarchar_' || substring(r.types[i] FROM '[0-9]+$')
                           ELSE 'public.citext' END;
            IF r.defs[i] IS NOT NULL THEN
                alters := alters || format('ALTER COLUMN %I DROP DEFAULT', r.cols[i]);
                defaults := defaults || format('ALTER COLUMN %I SET DEFAULT (%s)::text', r.cols[i],
                    regexp_replace(r.defs[i], '::(public\.)?(vqtext|vq_varchar_[0-9]+)\M', '::text', 'g'));
            END IF;
            alters := alters || format('ALTER COLUMN %I TYPE %s USING rtrim(%I::text, '' '')::%s',
                                       r.cols[i], target, r.cols[i], target);
        END LOOP;
        EXECUTE format('ALTER TABLE %I.%I ', r.nspname, r.relname) || array_to_string(alters, ', ');
        IF array_length(defaults, 1) > 0 THEN
            EXECUTE format('ALTER TABLE %I.%I ', r.nspname, r.relname) || array_to_string(defaults, ', ');
        END IF;
    END LOOP;
    -- Views again, each once the views it reads are back.
    pending := views;
    WHILE array_length(pending, 1) > 0 LOOP
        failed := '{}';
        FOREACH stmt IN ARRAY pending LOOP
            BEGIN
                EXECUTE stmt;
            EXCEPTION WHEN undefined_table THEN
                failed := failed || stmt;
            END;
        END LOOP;
        IF array_length(failed, 1) = array_length(pending, 1) THEN
            EXECUTE failed[1];   -- reports why it cannot be made
        END IF;
        pending := failed;
    END LOOP;
    DROP TYPE public.vqtext CASCADE;
    DROP FUNCTION IF EXISTS public.vqtext_key(text);
END
$body$;
COMMIT;
